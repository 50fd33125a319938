// The sound device's voices and the process-wide sound state the mixer reads.
#pragma once

#include <array>
#include <cstdint>

namespace molverik {

// One 8-bit sample being played. All zero is silent.
struct Voice {
    const std::int8_t* data = nullptr;  // not owned: module or speech buffer
    std::uint32_t length = 0;           // bytes that may be read
    std::uint32_t pos = 0;              // whole play position
    std::uint32_t end = 0;              // loop or stop once pos has passed it
    std::uint32_t loop_start = 0;
    std::uint32_t loop_end = 0;  // `end` after a jump back
    int looping = 0;
    std::uint8_t frac = 0;   // 1/256 of a byte
    std::uint16_t step = 0;  // 8.8 fixed point per output frame
    int volume = 0;          // music voices only, 0..63
    int active = 0;
};

extern int output_rate;                    // nominal rate the game asked for; 22000 at start
extern std::uint32_t period_to_step;       // (1193182 / output_rate) * 768
extern int samples_per_tick;               // output frames per player tick
extern int samples_to_tick;                // frames left to the next tick
extern std::array<int, 4> channel_volume;  // master volume of each music channel, 255 at start
extern int music_playing;
extern std::array<Voice, 4> music_voice;
extern Voice effect_voice;

// period_to_step / period in 16 bits; 0 for a period of 0 or less.
std::uint16_t step_for_period(int period);

void set_channel_volumes(int vol0, int vol1, int vol2, int vol3);
void music_stop();

// Advance one output frame. false: the voice stopped in this step (no
// value); true: *value is the sample at the new position (0 past `length`).
bool voice_step(Voice* v, int* value);

}  // namespace molverik
