// The stand-in set's spoken lines: Finnish speech from espeak-ng, turned into the game's raw 8-bit samples.
#include "standin/standin_speech.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace molverik::tools {

namespace {

// Turns each entry of a fixed line table into signed 8-bit bytes at the rate its period gives.
// make_speech runs the speech program into a scratch WAV, parse_wav reads that to mono, and
// pcm_to_speech_sample trims, resamples and scales it. The result is measured against
// speech_byte_limit, and a line that is too long is spoken again faster, then cut as a last
// resort. If the first attempt fails to run or gives no readable WAV, tone_sample supplies beeps
// instead.
constexpr double pi = 3.14159265358979323846;
constexpr double frames_per_second = 70.086;
// The game's mixer steps a voice in whole 1/256 bytes, a little slower than
// 3579546 / period; the limit leaves this much of the wait unused.
constexpr double wait_share = 0.9;

// The caller must make sure that four bytes exist at this offset. The top byte is widened to
// unsigned first, because shifting 0x80 or more by 24 does not fit a signed int.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

double sinc(double x) { return x == 0 ? 1.0 : std::sin(pi * x) / (pi * x); }

// Runs a program with an argument vector, no shell; its exit status, or
// -1 when it could not be started.
int run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay alive until the exec; execvp does
    // not modify them.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and the parent turns 127 into -1.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR means try again, not failure.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

}  // namespace

const std::vector<SpeechLine>& speech_lines() {
    static const std::vector<SpeechLine> lines = {
        {1, 380, 200, "Tervetuloa Molverikin kyytiin!"},
        {2, 280, 41, "Moi!"},
        {3, 390, 244, "Paina mitä tahansa näppäintä."},
        {4, 330, 100, "Kiitos kyydistä!"},
        {5, 300, 71, "Hei kuski!"},
        {6, 320, 107, "Taksi, äkkiä!"},
        {7, 370, 348, "Liian hidas! Asiakas lähti, ja sinä maksat sakot."},
        {8, 290, 50, "Oikein!"},
        {9, 300, 108, "Koululle, kiitos."},
        {10, 340, 167, "Saunalle, olkaa hyvä."},
        {11, 290, 116, "Väärä paikka!"},
        {12, 300, 78, "Museolle."},
        {13, 330, 65, "Torille!"},
        {14, 360, 166, "Postiin, kiitos."},
        {15, 320, 92, "Salille."},
        {16, 300, 113, "Kelan toimistolle."},
        {17, 330, 158, "Rautatieasemalle."},
        {18, 370, 216, "Satamaan, ja äkkiä."},
        {19, 370, 145, "Sairaalaan, nopeasti!"},
        {20, 320, 99, "Pubiin."},
        {21, 330, 187, "Hotelliin, olkaa hyvä."},
        {22, 300, 147, "Baariin, kiitos."},
        {23, 290, 85, "Kirkolle."},
        {24, 320, 66, "Kahvilaan."},
    };
    return lines;
}

double period_rate(int period) { return 3579546.0 / period; }

std::size_t speech_byte_limit(const SpeechLine& line) {
    return static_cast<std::size_t>(line.wait_frames / frames_per_second * wait_share * period_rate(line.period));
}

std::optional<PcmSound> parse_wav(std::span<const std::uint8_t> file) {
    if (file.size() < 12 || le32(file, 0) != 0x46464952u /* RIFF */ || le32(file, 8) != 0x45564157u /* WAVE */) {
        return std::nullopt;
    }
    int channels = 0;
    int bits = 0;
    int rate = 0;
    std::size_t at = 12;
    // Walks the chunks in file order; the condition keeps each 8-byte header, and so body, within
    // the file.
    while (at + 8 <= file.size()) {
        const std::uint32_t id = le32(file, at);
        std::size_t size = le32(file, at + 4);
        const std::size_t body = at + 8;
        if (id == 0x20746d66u /* "fmt " */) {
            if (size < 16 || body + 16 > file.size()) return std::nullopt;
            if (le16(file, body) != 1) return std::nullopt;  // PCM only
            channels = le16(file, body + 2);
            rate = static_cast<int>(le32(file, body + 4));
            bits = le16(file, body + 14);
        } else if (id == 0x61746164u /* "data" */) {
            // These are still zero if no format chunk has come before the data, so such a file is
            // refused here.
            if (channels < 1 || rate < 1 || (bits != 8 && bits != 16)) return std::nullopt;
            // A writer that streams leaves the size open; take the rest then.
            if (size == 0 || size > file.size() - body) size = file.size() - body;
            const std::size_t frame = static_cast<std::size_t>(channels) * (bits / 8);
            PcmSound pcm;
            pcm.rate = rate;
            // Stops before an incomplete last frame: 10 bytes of 16-bit stereo give two frames of
            // 4 bytes and leave 2 unread.
            for (std::size_t f = 0; f + frame <= size; f += frame) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p = body + f + static_cast<std::size_t>(c) * (bits / 8);
                    // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes
                    // 0 and 255 becomes 32512, the same scale as 16-bit ones.
                    sum += bits == 16 ? static_cast<std::int16_t>(le16(file, p)) : (file[p] - 128) * 256;
                }
                pcm.samples.push_back(static_cast<std::int16_t>(sum / channels));
            }
            return pcm;
        }
        // RIFF pads chunks to an even length: a 5-byte body is followed by one extra byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::vector<std::int8_t> pcm_to_speech_sample(const PcmSound& pcm, double out_rate, int peak) {
    std::vector<std::int8_t> out;
    if (pcm.rate <= 0 || pcm.samples.empty() || out_rate <= 0) return out;

    // Trim what is below a whisper at both ends, keeping a few ms of lead.
    int loudest = 1;
    for (std::int16_t s : pcm.samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    // A loudest sample of 20000 gives a threshold of 500; below 2600 the floor of 64 applies, and
    // a recording that never reaches 64 is trimmed away to nothing.
    const int threshold = std::max(64, loudest / 40);
    std::size_t first = 0;
    std::size_t last = pcm.samples.size();
    while (first < last && std::abs(static_cast<int>(pcm.samples[first])) < threshold) ++first;
    while (last > first && std::abs(static_cast<int>(pcm.samples[last - 1])) < threshold) --last;
    if (first >= last) return out;
    const std::size_t lead = static_cast<std::size_t>(pcm.rate / 200);
    // The comparison keeps the unsigned subtraction from wrapping when speech starts within the
    // first 5 ms.
    first = first > lead ? first - lead : 0;
    last = std::min(pcm.samples.size(), last + lead);

    // Windowed-sinc low-pass at 0.45 of the lower of the two rates.
    const double ratio = pcm.rate / out_rate;                 // input samples per output sample
    const double cutoff = 0.45 * std::min(1.0, 1.0 / ratio);  // cycles per input sample
    // Reaches to the eighth zero of the sinc on each side, where the window also falls to zero.
    // From 22050 Hz to about 9420, cutoff is about 0.19 and half about 21 samples.
    const double half = 8.0 / (2.0 * cutoff);                 // input samples either side
    const std::size_t count = static_cast<std::size_t>((last - first) / ratio);
    std::vector<double> wave(count);
    // Starts just above zero so that the scaling below never divides by zero.
    double top = 1e-9;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = first + i * ratio;
        const long k0 = std::max(static_cast<long>(first), static_cast<long>(std::ceil(t - half)));
        const long k1 = std::min(static_cast<long>(last) - 1, static_cast<long>(std::floor(t + half)));
        double acc = 0;
        for (long k = k0; k <= k1; ++k) {
            const double d = t - k;
            const double window = 0.5 + 0.5 * std::cos(pi * d / half);
            // The factor 2 * cutoff keeps the filter's gain near one for low frequencies.
            acc += pcm.samples[static_cast<std::size_t>(k)] * 2 * cutoff * sinc(2 * cutoff * d) * window;
        }
        wave[i] = acc;
        top = std::max(top, std::abs(acc));
    }
    for (double v : wave) {
        // Scaling needs the top of the whole wave, hence the second pass: the largest value lands
        // on peak, quiet recordings included.
        out.push_back(static_cast<std::int8_t>(std::clamp(static_cast<int>(std::lround(v * peak / top)), -127, 127)));
    }
    return out;
}

std::vector<std::int8_t> tone_sample(const SpeechLine& line) {
    const double rate = period_rate(line.period);
    const std::size_t total = speech_byte_limit(line) * 3 / 4;
    const int beeps = 1 + line.number % 3;
    std::vector<std::int8_t> out;
    for (std::size_t i = 0; i < total; ++i) {
        const double t = i / rate;
        const std::size_t slot = i * static_cast<std::size_t>(beeps) / std::max<std::size_t>(1, total);
        const double slot_t = t - static_cast<double>(slot * total / static_cast<std::size_t>(beeps)) / rate;
        const double f = 330.0 * std::pow(2.0, ((line.number * 5 + static_cast<int>(slot) * 4) % 12) / 12.0);
        // Each beep rises from zero over 5 ms, which avoids a click at its start, then dies away
        // exponentially.
        const double env = std::min(1.0, slot_t * 200) * std::exp(-slot_t * 6);
        out.push_back(static_cast<std::int8_t>(std::lround(90 * env * std::sin(2 * pi * f * t))));
    }
    return out;
}

SpeechResult make_speech(const SpeechLine& line, const std::string& espeak, const std::string& scratch_wav) {
    SpeechResult result;
    const std::size_t limit = speech_byte_limit(line);
    const double rate = period_rate(line.period);
    // espeak-ng's default is 175 words a minute; faster only where needed.
    for (int speed : {165, 190, 215, 245, 280, 320}) {
        std::error_code ignored;
        // Removes any leftover first, so that an old recording cannot be taken for this attempt's
        // output.
        std::filesystem::remove(scratch_wav, ignored);
        const int status = run_program({espeak, "-v", "fi", "-s", std::to_string(speed), "-w", scratch_wav, line.text});
        // On the first attempt this leads to tones; on a later one, the previous, overlong speech
        // is still in result and gets cut below.
        if (status != 0) break;
        std::ifstream in(scratch_wav, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::filesystem::remove(scratch_wav, ignored);
        const std::optional<PcmSound> pcm = parse_wav(file);
        if (!pcm) break;
        result.bytes = pcm_to_speech_sample(*pcm, rate, 112);
        result.spoken = !result.bytes.empty();
        // Speeds rise through the list, so the slowest pace that fits is the one kept.
        if (result.bytes.size() <= limit) return result;
    }
    if (result.spoken) {
        // Still too long at the fastest pace: cut it, fading the last 20 ms.
        result.bytes.resize(limit);
        // At 9420 bytes a second the fade covers 188 bytes. It runs backwards from the end: the
        // last byte becomes 0, and the earliest keeps 187/188 of its value.
        const std::size_t fade = std::min(limit, static_cast<std::size_t>(rate / 50));
        for (std::size_t i = 0; i < fade; ++i) {
            std::int8_t& b = result.bytes[limit - 1 - i];
            b = static_cast<std::int8_t>(b * static_cast<int>(i) / static_cast<int>(fade));
        }
        return result;
    }
    // Tones fill three quarters of the limit, so they need no cutting.
    result.bytes = tone_sample(line);
    return result;
}

}  // namespace molverik::tools
