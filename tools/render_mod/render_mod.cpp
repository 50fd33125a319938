// render-mod: plays a MOD module through the game's mixer, without a device, into a WAV file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "tool_options.h"

namespace {

using namespace molverik;

// Renders a module offline by pulling audio from the mixer as fast as it can be written. The
// arguments are checked first; then the data directory and audio timing are set, and the module is
// loaded by its bare name. The length in frames is fixed before the output is opened, so the
// header carries its final sizes and the file is written front to back without seeking. After that
// a loop mixes blocks, turns the samples into little-endian bytes and writes them until all frames
// are done or a write fails.
constexpr int game_rates[] = {8000, 10000, 12000, 14000, 18000, 22000};

constexpr char usage_text[] =
    "usage: render-mod INPUT OUTPUT.WAV [--rate 8000|10000|12000|14000|18000|22000] [--seconds S]\n";

int usage() { return tools::usage_error(usage_text); }

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first, and put_u16 puts the low byte first, so the result is little-endian on
// any host: 0x00012345 becomes 45 23 01 00.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// A canonical 44-byte header: PCM, mono, 16-bit little-endian.
std::vector<std::uint8_t> wav_header(int rate, std::uint32_t frames) {
    std::vector<std::uint8_t> h;
    const std::uint32_t data_bytes = frames * 2;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36. For
    // 1000 frames, data_bytes is 2000 and this field is 2036.
    put_u32(h, 36 + data_bytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put_u32(h, 16);
    put_u16(h, 1);  // PCM
    put_u16(h, 1);  // mono
    put_u32(h, static_cast<std::uint32_t>(rate));
    // Bytes per second; each mono frame takes 2 bytes. The next two fields are the bytes per frame
    // and the bits per sample, so all three must change together with the sample format.
    put_u32(h, static_cast<std::uint32_t>(rate) * 2);
    put_u16(h, 2);
    put_u16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put_u32(h, data_bytes);
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    const char* input = nullptr;
    const char* output = nullptr;
    int rate = 22000;
    double seconds = 60.0;
    if (tools::answer_help(argc, argv, usage_text)) return 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The i + 1 < argc test keeps argv[++i] from being the null pointer that ends argv.
        if ((arg == "--rate" || arg == "--seconds") && i + 1 < argc) {
            const char* value = argv[++i];
            char* end = nullptr;
            if (arg == "--rate") {
                const long r = std::strtol(value, &end, 10);
                bool known = false;
                for (int g : game_rates) known = known || r == g;
                // A number with trailing text, such as 22000x, stops strtol early and is refused
                // even though its digits name a known rate.
                if (*end != '\0' || !known) return usage();
                rate = static_cast<int>(r);
            } else {
                seconds = std::strtod(value, &end);
                // The negated comparison also refuses NaN, which strtod accepts as input and for
                // which every ordering comparison is false. Zero is allowed and gives a file of
                // just the header.
                if (*end != '\0' || !(seconds >= 0.0) || seconds > 86400.0) return usage();
            }
        } else if (input == nullptr) {
            input = argv[i];
        } else if (output == nullptr) {
            output = argv[i];
        } else {
            return usage();
        }
    }
    if (input == nullptr || output == nullptr) return usage();
    if (tools::refuse_option_as_output("render-mod", output)) return 2;

    // The module is looked up as the game looks up its own: by name, in any
    // letter case, in the directory it lies in.
    const std::filesystem::path path(input);
    set_data_dir(path.has_parent_path() ? path.parent_path().c_str() : "");
    set_audio_timing(rate);
    const std::string name = path.filename().string();
    // Loading comes before the output is opened, so a module that is refused does not truncate an
    // existing file.
    switch (mod_load(name.c_str())) {
        case 1: std::fprintf(stderr, "render-mod: cannot read %s\n", input); return 1;
        case 2: std::fprintf(stderr, "render-mod: %s is not a module the player takes\n", input); return 1;
        default: break;
    }

    // The frame count and the header both use the rate device_rate returns, not the requested one;
    // mixing the two up would change the file's pitch and length.
    const int out_rate = device_rate(rate);
    // Adding 0.5 before the cast rounds to the nearest frame: with an out_rate of 11025, half a
    // second is 5512.5 and becomes 5513.
    const auto frames = static_cast<std::uint32_t>(seconds * out_rate + 0.5);
    std::FILE* file = std::fopen(output, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "render-mod: cannot write %s\n", output);
        return 1;
    }
    const std::vector<std::uint8_t> header = wav_header(out_rate, frames);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // The device's buffer size; ticks fall inside the frame loop, so the
    // block size does not change what is heard.
    std::int16_t block[512];
    std::uint8_t bytes[sizeof block];
    for (std::uint32_t done = 0; ok && done < frames;) {
        // The last block is cut to what remains, so the data matches the header's size: 1000
        // frames are written as 512 and then 488.
        const int n = static_cast<int>(std::min<std::uint32_t>(512, frames - done));
        mix_audio(block, n, nullptr);
        for (int i = 0; i < n; ++i) {
            // Going through uint16_t keeps the two's complement bits and makes the shift unsigned:
            // -2 becomes 0xFFFE, written as FE FF.
            const auto v = static_cast<std::uint16_t>(block[i]);
            bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        // The items are 2 bytes long, so fwrite returns a count of frames and can be compared with
        // n.
        ok = std::fwrite(bytes, 2, static_cast<std::size_t>(n), file) == static_cast<std::size_t>(n);
        done += static_cast<std::uint32_t>(n);
    }
    // The file is closed even after a failed write, and a failing close is reported as well, since
    // buffered data may be flushed only here.
    if (std::fclose(file) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "render-mod: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
