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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string kind = argv[1];
    std::vector<std::uint8_t> bytes;
    std::string out;
    if (kind == "png" && argc == 4) {
        const int size = parse_size(argv[2], max_icon_size);
        if (size == 0) return usage();
        bytes = icon_png(size);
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
