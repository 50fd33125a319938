// unpack-exe INPUT.EXE IMAGE.BIN [PICTURE.PNG]: the program image our unpacker makes of a PKLITE file, and its picture.
#include <cstdio>
#include <vector>

#include "dosdata/pictures.h"
#include "dosdata/pklite.h"
#include "pklite/file_bytes.h"
#include "png/png_file.h"
#include "tool_options.h"

using namespace molverik;
using namespace molverik::tools;

namespace {

// The picture as the VGA shows it: each 6-bit DAC level (the DAC ignores
// the top two bits) widened to 8 bits.
std::vector<std::uint32_t> picture_pixels(const std::uint8_t* picture) {
    const std::uint8_t* dac = picture + rix_palette_offset;
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = dac[i * 3 + c] & 0x3Fu;
            // Shifting by 8 each round leaves the first level in bits 16-23 and the third in bits
            // 0-7. Repeating the top two bits of v at the bottom stretches 0..63 over the full
            // 0..255: 0x3F gives 0xFC | 0x03 = 0xFF, 0x20 gives 0x80 | 0x02 = 0x82, and 0 stays 0.
            rgb = rgb << 8 | (v << 2 | v >> 4);
        }
        colours[i] = rgb;
    }
    std::vector<std::uint32_t> pixels(320 * 200);
    // Each picture byte is an index into the 256 colours, so any value is in range. The picture
    // must have 64000 bytes from rix_pixels_offset on.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = colours[picture[rix_pixels_offset + i]];
    return pixels;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char usage[] = "usage: unpack-exe INPUT.EXE IMAGE.BIN [PICTURE.PNG]\n";
    if (answer_help(argc, argv, usage)) return 0;
    if (argc != 3 && argc != 4) return usage_error(usage);
    // Both output names are checked before any file is touched, so a refused PICTURE.PNG does not
    // leave a written IMAGE.BIN behind.
    for (int i = 2; i < argc; ++i) {
        if (refuse_option_as_output("unpack-exe", argv[i])) return 2;
    }
    const char* input = argv[1];
    const auto file = read_whole_file(input);
    if (!file) {
        std::fprintf(stderr, "unpack-exe: cannot read %s\n", input);
        return 1;
    }
    // Asked separately from unpacking so that a file of the wrong kind and a damaged stream get
    // different messages.
    if (!pklite_accepts(*file)) {
        std::fprintf(stderr, "unpack-exe: %s is not a PKLITE executable with extra compression and large model\n",
                     input);
        return 1;
    }
    const auto image = pklite_unpack(*file);
    if (!image) {
        std::fprintf(stderr, "unpack-exe: %s does not unpack: its compressed stream is damaged\n", input);
        return 1;
    }
    if (!write_whole_file(argv[2], *image)) {
        std::fprintf(stderr, "unpack-exe: cannot write %s\n", argv[2]);
        return 1;
    }
    // The image is already on disk at this point. If no picture is found, the status is 1 but
    // IMAGE.BIN stays.
    if (argc == 4) {
        const std::uint8_t* picture = find_rix_picture(*image);
        if (picture == nullptr) {
            std::fprintf(stderr, "unpack-exe: no picture found in the image of %s\n", input);
            return 1;
        }
        // The temporary vector lives until the end of this full expression, so its data() stays
        // valid throughout write_png.
        if (!write_png(argv[3], 320, 200, picture_pixels(picture).data())) {
            std::fprintf(stderr, "unpack-exe: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    return 0;
}
