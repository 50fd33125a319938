// Renders an emulated screen to a PNG through the game's own renderers, to look at glyphs, colours and the pointer.
//
//   render-screen --glyph-sheet OUT.png            all 256 glyphs in all 16 colours
//   render-screen --text SCREEN.bin OUT.png        4000 bytes: character, attribute per cell
//   render-screen --graphics PIXELS.bin OUT.png    64000 bytes of mode 19 pixels
// Options: --palette PAL.bin (768 bytes of 6-bit levels, with --graphics),
// --pointer X Y (mouse position, 0..639 and 0..199), --frame N (blink and
// cursor phases), --cursor ROW COL (text cursor; hidden otherwise),
// --scale N (each pixel N times N).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/text_console.h"
#include "pc/video.h"
#include "png/png_file.h"
#include "tool_options.h"

namespace {

using namespace molverik;

// Filled by parse_options, then only read. Source::none means that no mode was chosen, which
// parse_options refuses. input is read for text and graphics only.
struct Options {
    enum class Source { none, glyph_sheet, text, graphics } source = Source::none;
    std::string input;
    std::string palette_file;
    std::string output;
    bool pointer = false;
    int pointer_x = 0;
    int pointer_y = 0;
    std::uint32_t frame = 0;
    bool cursor = false;
    int cursor_row = 0;
    int cursor_col = 0;
    int scale = 1;
};

// Pixels lie row by row from the top without padding, so pixel (x, y) is pixels[y * width + x] and
// the vector must hold width * height entries; scaled relies on this.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads the first size bytes into dst, which must have room for them. A longer file is accepted
// and its rest ignored; a shorter one fails, though dst may then be partly overwritten. It prints
// the reason itself, so callers just return.
bool read_exactly(const std::string& path, std::uint8_t* dst, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "render-screen: cannot open %s\n", path.c_str());
        return false;
    }
    const std::size_t got = std::fread(dst, 1, size, file);
    std::fclose(file);
    if (got != size) {
        std::fprintf(stderr, "render-screen: %s holds fewer than %zu bytes\n", path.c_str(), size);
        return false;
    }
    return true;
}

// Row and column count from 0 and are not checked, so callers must stay on the screen. The code
// takes the low byte and the attribute the high one: code 0x41 with attribute 0x1F is stored as
// 0x1F41.
void put_cell(int row, int col, int code, int attribute) {
    text_screen[row * text_columns + col] = static_cast<std::uint16_t>(code | attribute << 8);
}

// Page p of the sheet shows codes 64p..64p+63 side by side (so that the
// line-drawing characters meet through their ninth column), once per
// foreground colour; black is shown on light grey to be seen at all.
void fill_glyph_page(int page) {
    set_video_mode(video_mode_text);
    set_text_color(15);
    clear_screen();
    char title[64];
    std::snprintf(title, sizeof title, "Code page 437, codes 0x%02X..0x%02X in the 16 text colours", page * 64,
                  page * 64 + 63);
    write_text(title);
    constexpr int first_column = 4;
    for (int block = 0; block < 4; ++block) {
        char label[8];
        std::snprintf(label, sizeof label, "%02X", page * 64 + block * 16);
        // goto_xy counts from 1 and put_cell from 0, hence the + 1. On page 2, block 1 is labelled
        // 90 (2 * 64 + 16 = 0x90) at goto_xy column 21, right above cell column 20, where that
        // code stands.
        goto_xy(first_column + block * 16 + 1, 2);
        set_text_color(7);
        write_text(label);
    }
    for (int colour = 0; colour < 16; ++colour) {
        const int row = 2 + colour;
        char label[8];
        std::snprintf(label, sizeof label, "%2d", colour);
        goto_xy(1, row + 1);
        set_text_color(7);
        write_text(label);
        // The low four bits are the foreground and the next three the background, so 0x70 is
        // colour 0 on background 7.
        const int attribute = colour == 0 ? 0x70 : colour;
        for (int i = 0; i < 64; ++i) {
            put_cell(row, first_column + i, page * 64 + i, attribute);
        }
    }
    goto_xy(1, 21);
    set_text_color(7);
    write_text("Below: backgrounds 1..7 under white; a blinking line in yellow");
    for (int background = 1; background < 8; ++background) {
        for (int i = 0; i < 9; ++i) {
            // Backgrounds stop at 7 because the attribute's top bit means blinking: background 3
            // gives 0x3F. Groups of nine cells start ten apart, which leaves a gap of one; the
            // last covers columns 64 to 72. Row 21 from 0 is the line just below the caption at
            // goto_xy row 21.
            put_cell(21, first_column + (background - 1) * 10 + i, page * 64 + i, background << 4 | 15);
        }
    }
    for (int i = 0; i < 64; ++i) {
        // 0x8E is the blink bit 0x80 plus colour 14, yellow; --frame decides the phase in which it
        // is caught.
        put_cell(22, first_column + i, page * 64 + i, 0x8E);
    }
}

// Stacks the pages from top to bottom in one image. All pages share text_screen and text_frame, so
// each must be rendered and copied out before the next is filled. For the text source the caller
// has to load text_screen first.
Image render_text(const Options& options, int pages) {
    Image image;
    image.width = text_frame_width;
    image.height = text_frame_height * pages;
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int page = 0; page < pages; ++page) {
        if (options.source == Options::Source::glyph_sheet) {
            fill_glyph_page(page);
        }
        // Set after the page is filled, since filling goes through the console's goto_xy and
        // write_text; this way the options have the last word on the cursor.
        cursor_visible = options.cursor ? 1 : 0;
        cursor_row = options.cursor_row;
        cursor_col = options.cursor_col;
        render_text_frame();
        image.pixels.insert(image.pixels.end(), text_frame.begin(), text_frame.end());
    }
    return image;
}

// Repeats pixels without smoothing: the integer division maps each target pixel back to its
// source, so at scale 2 columns 6 and 7 both read column 3. The scale must be at least 1, which
// parse_options ensures.
Image scaled(const Image& image, int scale) {
    if (scale == 1) {
        return image;
    }
    Image big;
    big.width = image.width * scale;
    big.height = image.height * scale;
    big.pixels.resize(static_cast<std::size_t>(big.width) * big.height);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            big.pixels[static_cast<std::size_t>(y) * big.width + x] =
                image.pixels[static_cast<std::size_t>(y / scale) * image.width + x / scale];
        }
    }
    return big;
}

// Accepts a decimal number only if it fills the whole text and lies in low..high, so "12x" and ""
// fail. strtol clamps a number too big for long, and the range check then refuses it. On failure
// *value keeps its old content.
bool parse_int(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool parse_options(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments after this one. An option with too few values matches no branch of its own
        // and, as it starts with "--", ends in the final else: a trailing --scale has left == 0
        // and is refused.
        const int left = argc - i - 1;
        if (arg == "--glyph-sheet") {
            options->source = Options::Source::glyph_sheet;
        } else if (arg == "--text" && left >= 1) {
            options->source = Options::Source::text;
            options->input = argv[++i];
        } else if (arg == "--graphics" && left >= 1) {
            options->source = Options::Source::graphics;
            options->input = argv[++i];
        } else if (arg == "--palette" && left >= 1) {
            options->palette_file = argv[++i];
        } else if (arg == "--pointer" && left >= 2) {
            options->pointer = true;
            if (!parse_int(argv[i + 1], 0, 639, &options->pointer_x) ||
                !parse_int(argv[i + 2], 0, 199, &options->pointer_y)) {
                return false;
            }
            i += 2;
        } else if (arg == "--frame" && left >= 1) {
            int frame = 0;
            // The upper limit fits an int, and the lower limit of 0 keeps the cast to unsigned
            // below from changing the value.
            if (!parse_int(argv[++i], 0, 1 << 30, &frame)) {
                return false;
            }
            options->frame = static_cast<std::uint32_t>(frame);
        } else if (arg == "--cursor" && left >= 2) {
            options->cursor = true;
            if (!parse_int(argv[i + 1], 0, text_rows - 1, &options->cursor_row) ||
                !parse_int(argv[i + 2], 0, text_columns - 1, &options->cursor_col)) {
                return false;
            }
            i += 2;
        } else if (arg == "--scale" && left >= 1) {
            if (!parse_int(argv[++i], 1, 8, &options->scale)) {
                return false;
            }
        } else if (arg.rfind("--", 0) != 0 && options->output.empty()) {
            // Only the first bare argument becomes the output; a second one is refused by the else
            // below.
            options->output = arg;
        } else {
            return false;
        }
    }
    return options->source != Options::Source::none && !options->output.empty();
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char usage[] =
        "usage: render-screen (--glyph-sheet | --text SCREEN.bin | --graphics PIXELS.bin)\n"
        "                     [--palette PAL.bin] [--pointer X Y] [--frame N]\n"
        "                     [--cursor ROW COL] [--scale N] OUT.png\n";
    if (molverik::tools::answer_help(argc, argv, usage)) return 0;
    Options options;
    if (!parse_options(argc, argv, &options)) return molverik::tools::usage_error(usage);
    if (molverik::tools::refuse_option_as_output("render-screen", options.output.c_str())) return 2;
    // Must be set before any rendering, since the blink and cursor phases come from it.
    frame_counter = options.frame;

    Image image;
    switch (options.source) {
        // Four pages of 64 codes cover all 256.
        case Options::Source::glyph_sheet: image = render_text(options, 4); break;
        case Options::Source::text: {
            std::vector<std::uint8_t> bytes(text_screen.size() * 2);
            if (!read_exactly(options.input, bytes.data(), bytes.size())) {
                return 1;
            }
            for (std::size_t i = 0; i < text_screen.size(); ++i) {
                // Low byte first, whatever the byte order of the host: the character, then its
                // attribute, the same layout as in put_cell.
                text_screen[i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            }
            image = render_text(options, 1);
            break;
        }
        case Options::Source::graphics: {
            // The mode is set before the pixels and the palette are loaded, so that the switch
            // cannot disturb them. Without --palette the picture keeps the colours in force after
            // the switch.
            set_video_mode(video_mode_graphics);
            if (!read_exactly(options.input, video_memory.data(), graphics_width * graphics_height)) {
                return 1;
            }
            if (!options.palette_file.empty()) {
                std::vector<std::uint8_t> rgb(768);
                if (!read_exactly(options.palette_file, rgb.data(), rgb.size())) {
                    return 1;
                }
                set_palette(rgb.data());
            }
            mouse_x = options.pointer_x;
            mouse_y = options.pointer_y;
            // Level 0 shows the pointer and -1 hides it.
            mouse_pointer_level = options.pointer ? 0 : -1;
            render_graphics_frame();
            image.width = graphics_width;
            image.height = graphics_height;
            image.pixels.assign(graphics_frame.begin(), graphics_frame.end());
            break;
        }
        // parse_options does not let this through; the case keeps the switch complete.
        case Options::Source::none: return 2;
    }

    const Image out = scaled(image, options.scale);
    if (!molverik::tools::write_png(options.output, out.width, out.height, out.pixels.data())) {
        std::fprintf(stderr, "render-screen: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return 0;
}
