// make-icon: writes the program's taxi icon as a PNG file or a Windows .ico file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon/ico_file.h"
#include "icon/taxi_icon.h"
#include "pklite/file_bytes.h"
#include "png/png_file.h"

using namespace molverik::tools;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: make-icon png SIZE OUT.png\n"
                 "       make-icon maskable SIZE OUT.png   (opaque, the taxi within the middle 60%)\n"
                 "       make-icon ico OUT.ico SIZE...   (sizes 16..256)\n");
    return 2;
}

// The size named by `text`, or 0 when it is not a whole number in range.
int parse_size(const char* text, int largest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < min_icon_size || value > largest) return 0;
    return static_cast<int>(value);
}

std::vector<std::uint8_t> icon_png(int size) {
    const std::vector<std::uint32_t> pixels = draw_taxi_icon(size);
    return encode_png_rgba(size, size, pixels.data());
}

// An icon that a launcher may cut to any shape: an opaque black ground, and
// the taxi small enough to stay inside the circle of 80% that every mask keeps.
std::vector<std::uint8_t> maskable_png(int size) {
    const int inner = size * 3 / 5;
    const std::vector<std::uint32_t> taxi = draw_taxi_icon(inner);
    if (taxi.empty()) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0xFF000000u);
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const std::uint32_t p = taxi[static_cast<std::size_t>(y * inner + x)];
            const std::uint32_t alpha = p >> 24;
            std::uint32_t out = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                out |= (((p >> shift) & 0xFFu) * alpha / 255) << shift;  // over black
            }
            pixels[static_cast<std::size_t>((y + offset) * size + x + offset)] = out;
        }
    }
    return encode_png_rgba(size, size, pixels.data());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string kind = argv[1];
    std::vector<std::uint8_t> bytes;
    std::string out;
    if ((kind == "png" || kind == "maskable") && argc == 4) {
        const int size = parse_size(argv[2], max_icon_size);
        if (size == 0) return usage();
        bytes = kind == "png" ? icon_png(size) : maskable_png(size);
        out = argv[3];
    } else if (kind == "ico") {
        out = argv[2];
        std::vector<IcoImage> images;
        for (int i = 3; i < argc; ++i) {
            const int size = parse_size(argv[i], 256);
            if (size == 0) return usage();
            images.push_back({size, icon_png(size)});
        }
        bytes = ico_file(images);
    } else {
        return usage();
    }
    if (bytes.empty() || !write_whole_file(out.c_str(), bytes)) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
