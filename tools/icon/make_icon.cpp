// make-icon: writes the program's taxi icon as a PNG file, a Windows .ico file or the C++ source of the window icon.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icon/ico_file.h"
#include "icon/taxi_icon.h"
#include "pklite/file_bytes.h"
#include "png/png_file.h"
#include "tool_options.h"

using namespace molverik::tools;

namespace {

// Turns a command line into one output file holding the taxi icon. main checks the arguments and
// picks a builder, which gets its pixels from draw_taxi_icon as 0xAARRGGBB words and returns the
// finished file as bytes in memory. An empty byte vector is how a builder reports failure.
// write_whole_file is called only once the sizes, the output name and the bytes have passed, so a
// refused command writes nothing.
constexpr char usage_text[] =
    "usage: make-icon png SIZE OUT.png\n"
    "       make-icon maskable SIZE OUT.png   (opaque, the taxi within the middle 60%)\n"
    "       make-icon ico OUT.ico SIZE...   (sizes 16..256)\n"
    "       make-icon cpp OUT.cpp SIZE...   (the window icon built into the program, largest first)\n";

int usage() { return usage_error(usage_text); }

// The size named by `text`, or 0 when it is not a whole number in range.
int parse_size(const char* text, int largest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol leaves end at text when it finds no number, and short of the terminator for input
    // such as "48px". A number too large for long comes back as LONG_MAX, which the upper bound
    // rejects, so the cast below cannot truncate.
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
    // Three fifths of a small size can fall below min_icon_size, where draw_taxi_icon returns
    // nothing. The empty result is passed on, and main ends with status 1.
    if (taxi.empty()) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0xFF000000u);
    // Centres the taxi, with any odd pixel left at the right and bottom: a size of 512 gives inner
    // 307 and offset 102.
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const std::uint32_t p = taxi[static_cast<std::size_t>(y * inner + x)];
            const std::uint32_t alpha = p >> 24;
            std::uint32_t out = 0xFF000000u;
            // The drawing's colours are not premultiplied, so each channel is scaled by alpha
            // here: 0x80FF0000 becomes 0xFF800000.
            for (int shift : {0, 8, 16}) {
                out |= (((p >> shift) & 0xFFu) * alpha / 255) << shift;  // over black
            }
            pixels[static_cast<std::size_t>((y + offset) * size + x + offset)] = out;
        }
    }
    return encode_png_rgba(size, size, pixels.data());
}

// A C++ source defining window_icons (pc/window_icon.h): the drawing at
// each size as rows of 0xAARRGGBB.
std::vector<std::uint8_t> icon_source(const std::vector<int>& sizes) {
    std::string text =
        "// The program's window icon: the taxi drawn by make-icon when the program was built.\n"
        "#include \"pc/window_icon.h\"\n\nnamespace molverik {\n\nnamespace {\n\n";
    // Gathered apart from the arrays because its entries refer to them by name, so it has to
    // follow them in the generated source.
    std::string table = "constexpr WindowIcon icons[] = {\n";
    for (const int size : sizes) {
        const std::vector<std::uint32_t> pixels = draw_taxi_icon(size);
        const std::string name = "taxi_" + std::to_string(size);
        text += "constexpr std::uint32_t " + name + "[] = {\n";
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(pixels[i]));
            // Eight words to a row. When the pixel count is no multiple of eight, the last row
            // gets no line break and the closing brace follows on the same line, which is still
            // valid C++.
            text += (i % 8 == 0 ? "    " : " ") + std::string(word) + (i % 8 == 7 ? "\n" : "");
        }
        text += "};\n\n";
        table += "    {" + std::to_string(size) + ", " + name + "},\n";
    }
    text +=
        table +
        "};\n\n}  // namespace\n\nconst std::span<const WindowIcon> window_icons{icons};\n\n}  // namespace molverik\n";
    return {text.begin(), text.end()};
}

}  // namespace

int main(int argc, char** argv) {
    if (answer_help(argc, argv, usage_text)) return 0;
    if (argc < 4) return usage();
    const std::string kind = argv[1];
    std::vector<std::uint8_t> bytes;
    std::string out;
    // With an extra argument, png and maskable fail this test and end at the usage message.
    if ((kind == "png" || kind == "maskable") && argc == 4) {
        const int size = parse_size(argv[2], max_icon_size);
        if (size == 0) return usage();
        bytes = kind == "png" ? icon_png(size) : maskable_png(size);
        out = argv[3];
    } else if (kind == "ico" || kind == "cpp") {
        out = argv[2];
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i) {
            // ico_file returns nothing if one image is larger than 256, so such a size is turned
            // away here with the usage message instead.
            const int size = parse_size(argv[i], kind == "ico" ? 256 : max_icon_size);
            if (size == 0) return usage();
            sizes.push_back(size);
        }
        if (kind == "cpp") {
            bytes = icon_source(sizes);
        } else {
            std::vector<IcoImage> images;
            for (const int size : sizes) images.push_back({size, icon_png(size)});
            bytes = ico_file(images);
        }
    } else {
        return usage();
    }
    if (refuse_option_as_output("make-icon", out.c_str())) return 2;
    if (bytes.empty() || !write_whole_file(out.c_str(), bytes)) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
