// One-off converter: Linux console fonts (PSF1 with a Unicode table) to the source of our VGA font table.
//
//   font_to_source OUT.cpp Uni2-VGA16.psf.gz [FALLBACK.psf.gz ...]
//
// Each code page 437 code takes the glyph of its Unicode character from the
// first font that has a glyph of its own for it; the few that no font has
// are drawn here by hand.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "pc/cp437.h"
#include "tool_options.h"

namespace {

using Glyph = std::array<std::uint8_t, 16>;

struct ConsoleFont {
    std::string name;
    std::vector<Glyph> glyphs;
    std::unordered_map<std::uint16_t, std::size_t> glyph_of;  // first glyph for a code point
};

// Glyphs that the console fonts of Debian's console-setup lack, in the shape
// of the VGA's own ROM font: the two pointing triangles, the dark shade and
// the half blocks (split 8/8, so that upper and lower halves meet).
struct DrawnGlyph {
    int code;
    Glyph rows;
};
const std::vector<DrawnGlyph> drawn_glyphs = {
    {0x10, {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFE, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00, 0x00, 0x00, 0x00}},
    {0x11, {0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0xFE, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00, 0x00, 0x00, 0x00}},
    {0xB2, {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77}},
    {0xDC, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},
    {0xDE, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F}},
    {0xDF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0) {
        name.resize(name.size() - 3);
    }
    return name;
}

std::vector<std::uint8_t> read_stream(std::FILE* in) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

// The fonts ship gzipped; gzip itself unpacks them, so the tool needs no zlib.
bool read_font_file(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    *bytes = read_stream(file);
    std::fclose(file);
    if (bytes->size() < 2 || (*bytes)[0] != 0x1F || (*bytes)[1] != 0x8B) {
        return true;
    }
    std::string quoted = "'";
    for (const char c : path) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    quoted += "'";
    std::FILE* pipe = popen(("gzip -dc < " + quoted).c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    *bytes = read_stream(pipe);
    return pclose(pipe) == 0;
}

// PSF1: magic 36 04, a mode byte (bit 0: 512 glyphs; bits 1, 2: a Unicode
// table follows), the glyph height; then the glyphs, then for each glyph its
// code points as 16-bit little-endian words ended by FFFF, with FFFE opening
// the combining sequences that we do not use.
bool parse_psf1(const std::vector<std::uint8_t>& bytes, ConsoleFont* font) {
    if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) {
        std::fprintf(stderr, "font_to_source: %s is not a PSF1 font\n", font->name.c_str());
        return false;
    }
    const std::size_t count = (bytes[2] & 1) != 0 ? 512 : 256;
    const std::size_t height = bytes[3];
    if (height != 16 || (bytes[2] & 6) == 0) {
        std::fprintf(stderr, "font_to_source: %s is not an 8x16 font with a Unicode table\n", font->name.c_str());
        return false;
    }
    std::size_t at = 4;
    if (bytes.size() < at + count * height) {
        std::fprintf(stderr, "font_to_source: %s is cut short\n", font->name.c_str());
        return false;
    }
    font->glyphs.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        for (std::size_t r = 0; r < height; ++r) {
            font->glyphs[g][r] = bytes[at++];
        }
    }
    for (std::size_t g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > bytes.size()) {
                std::fprintf(stderr, "font_to_source: %s has a cut Unicode table\n", font->name.c_str());
                return false;
            }
            const auto word = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
            at += 2;
            if (word == 0xFFFF) {
                break;
            }
            if (word == 0xFFFE) {
                in_sequence = true;
            } else if (!in_sequence) {
                font->glyph_of.emplace(word, g);
            }
        }
    }
    return true;
}

void append_utf8(std::string* out, unsigned u) {
    if (u < 0x80) {
        *out += static_cast<char>(u);
    } else if (u < 0x800) {
        *out += static_cast<char>(0xC0 | (u >> 6));
        *out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *out += static_cast<char>(0xE0 | (u >> 12));
        *out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

int main(int argc, char** argv) {
    constexpr char usage[] = "usage: font_to_source OUT.cpp FONT.psf[.gz] [FALLBACK.psf[.gz] ...]\n";
    if (molverik::tools::answer_help(argc, argv, usage)) return 0;
    if (argc < 3) return molverik::tools::usage_error(usage);
    if (molverik::tools::refuse_option_as_output("font_to_source", argv[1])) return 2;
    std::vector<ConsoleFont> fonts;
    for (int i = 2; i < argc; ++i) {
        ConsoleFont font;
        font.name = base_name(argv[i]);
        std::vector<std::uint8_t> bytes;
        if (!read_font_file(argv[i], &bytes)) {
            std::fprintf(stderr, "font_to_source: cannot read %s\n", argv[i]);
            return 1;
        }
        if (!parse_psf1(bytes, &font)) {
            return 1;
        }
        fonts.push_back(std::move(font));
    }

    // The first font comes first; what it lacks is drawn here by hand when
    // we have a drawing, else taken from the other fonts. Some fonts stand
    // one glyph in for several characters (the single line for the double
    // one, the arrow for the triangle): such a stand-in is the last resort.
    const auto stands_in = [](const ConsoleFont& font, std::size_t glyph, std::uint16_t u) {
        for (int other = 1; other < 256; ++other) {
            const std::uint16_t v = molverik::cp437_to_unicode[other];
            const auto it = font.glyph_of.find(v);
            if (v != u && it != font.glyph_of.end() && it->second == glyph) {
                return true;
            }
        }
        return false;
    };
    const auto from_fonts = [&](int code, std::size_t font_count, bool allow_stand_ins, Glyph* glyph,
                                std::size_t* font_index) {
        const std::uint16_t u = molverik::cp437_to_unicode[code];
        for (std::size_t f = 0; f < font_count; ++f) {
            const auto it = fonts[f].glyph_of.find(u);
            if (it != fonts[f].glyph_of.end() && (allow_stand_ins || !stands_in(fonts[f], it->second, u))) {
                *glyph = fonts[f].glyphs[it->second];
                *font_index = f;
                return true;
            }
        }
        return false;
    };

    std::array<Glyph, 256> table{};
    std::vector<bool> font_used(fonts.size(), false);
    std::string drawn_list;
    bool complete = true;
    for (int code = 1; code < 256; ++code) {
        std::size_t f = 0;
        if (from_fonts(code, 1, false, &table[code], &f)) {
            font_used[f] = true;
            continue;
        }
        bool drawn = false;
        for (const DrawnGlyph& glyph : drawn_glyphs) {
            if (glyph.code == code) {
                table[code] = glyph.rows;
                char name[8];
                std::snprintf(name, sizeof name, " 0x%02X", code);
                drawn_list += name;
                drawn = true;
            }
        }
        if (drawn) {
            continue;
        }
        if (from_fonts(code, fonts.size(), false, &table[code], &f) ||
            from_fonts(code, fonts.size(), true, &table[code], &f)) {
            font_used[f] = true;
            continue;
        }
        std::fprintf(stderr, "font_to_source: no glyph for code 0x%02X (U+%04X)\n", code,
                     molverik::cp437_to_unicode[code]);
        complete = false;
    }
    if (!complete) {
        return 1;
    }

    std::string sources;
    for (std::size_t f = 0; f < fonts.size(); ++f) {
        if (font_used[f]) {
            sources += sources.empty() ? "" : " and ";
            sources += fonts[f].name;
        }
    }
    std::string text;
    text += "// The 8x16 VGA text font in code page 437 order.\n";
    text += "// Glyphs from " + sources + " of Debian's console-setup-linux (its console fonts are public domain)";
    text += drawn_list.empty() ? "" : "; drawn by hand:" + drawn_list;
    text += "; written by tools/screen/font_to_source.\n";
    text += "#include \"pc/render.h\"\n\nnamespace molverik {\n\n";
    text += "const std::array<std::uint8_t, 4096> vga_font = {\n";
    for (int code = 0; code < 256; ++code) {
        text += "   ";
        for (const std::uint8_t row : table[code]) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X,", row);
            text += hex;
        }
        char label[16];
        std::snprintf(label, sizeof label, "  // 0x%02X", code);
        text += label;
        const unsigned u = molverik::cp437_to_unicode[code];
        if (u == '\\') {
            text += " backslash";  // a backslash at the end would continue the comment
        } else if (u > 32) {
            text += ' ';
            append_utf8(&text, u);
        }
        text += '\n';
    }
    text += "};\n\n}  // namespace molverik\n";

    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        std::fprintf(stderr, "font_to_source: cannot write %s\n", argv[1]);
        if (out != nullptr) {
            std::fclose(out);
        }
        return 1;
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
