// The sound device's voices and the process-wide sound state the mixer reads.
#include "sound/voice.h"

#include "pc/shared_numbers.h"
#include "sound/audio_device.h"

namespace molverik {

int output_rate = default_output_rate;
std::uint32_t period_to_step = 0;
int samples_per_tick = 0;
int samples_to_tick = 0;
std::array<int, 4> channel_volume = {255, 255, 255, 255};
int music_playing = 0;
std::array<Voice, 4> music_voice{};
Voice effect_voice{};

// A quotient above 16 bits loses its high bits, as the 16-bit step register
// of the DOS player did.
std::uint16_t step_for_period(int period) {
    if (period <= 0) return 0;
    return static_cast<std::uint16_t>(period_to_step / static_cast<std::uint32_t>(period));
}

void set_channel_volumes(int vol0, int vol1, int vol2, int vol3) {
    audio_lock();
    channel_volume = {vol0 & 255, vol1 & 255, vol2 & 255, vol3 & 255};
    audio_unlock();
}

// The module and the channel records stay: only a new load restarts music.
void music_stop() {
    audio_lock();
    music_playing = 0;
    music_voice = {};
    effect_voice.active = 0;
    audio_unlock();
}

bool voice_step(Voice* v, int* value) {
    // The end test comes before the advance, so a voice sounds in the frame
    // in which pos equals end and stops only once pos has passed it.
    if (v->pos > v->end) {
        if (!v->looping) {
            v->active = 0;
            return false;
        }
        v->pos = v->loop_start;
        v->end = v->loop_end;
    }
    const unsigned t = v->frac + (v->step & 255u);
    v->frac = static_cast<std::uint8_t>(t & 255u);
    v->pos += (v->step >> 8) + (t >> 8);
    *value = v->pos < v->length ? v->data[v->pos] : 0;
    return true;
}

}  // namespace molverik
