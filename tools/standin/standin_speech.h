// The stand-in set's spoken lines: Finnish speech from espeak-ng, turned into the game's raw 8-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace molverik::tools {

// One speech file: the period at which the game plays it, the frames that
// the game waits after starting it, and what it says (UTF-8 Finnish).
struct SpeechLine {
    int number = 0;  // the file is "<number>.PUH"
    int period = 0;
    int wait_frames = 0;
    const char* text = "";
};

// Files 1..24 in order.
const std::vector<SpeechLine>& speech_lines();

// Bytes a second that the game plays at a period.
double period_rate(int period);

// The most bytes that a line may hold so that it has ended, with a little
// room to spare, before the game's wait after it is over.
std::size_t speech_byte_limit(const SpeechLine& line);

struct PcmSound {
    int rate = 0;
    std::vector<std::int16_t> samples;  // mono
};

// A RIFF WAVE file of 8- or 16-bit PCM, channels mixed to mono.
std::optional<PcmSound> parse_wav(std::span<const std::uint8_t> file);

// Band-limited resampling to `out_rate`, silence trimmed off both ends,
// peak set to `peak`: the raw signed 8-bit mono bytes of a speech file.
std::vector<std::int8_t> pcm_to_speech_sample(const PcmSound& pcm, double out_rate, int peak);

// A few beeps in place of speech, for machines without espeak-ng.
std::vector<std::int8_t> tone_sample(const SpeechLine& line);

struct SpeechResult {
    std::vector<std::int8_t> bytes;
    bool spoken = false;  // false: espeak-ng could not be run, tones instead
};

// Speak a line with `espeak` (the program, found on PATH) through the
// Finnish voice, faster where it would not fit its wait; `scratch_wav` is a
// file that may be written and is removed afterwards.
SpeechResult make_speech(const SpeechLine& line, const std::string& espeak, const std::string& scratch_wav);

}  // namespace molverik::tools
