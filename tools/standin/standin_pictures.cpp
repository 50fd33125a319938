// The stand-in set's three pictures, drawn by our code: the title, the town map and the street scene.
#include "standin/standin_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "pc/cp437.h"
#include "pc/render.h"

namespace molverik::tools {

namespace {

// The map's click regions in mouse coordinates (a pixel column is x / 2),
// with strict borders; the buildings are drawn inside them.
struct Region {
    int x0, y0, x1, y1, code;
};
constexpr Region town_regions[] = {
    {510, 139, 596, 178, 12}, {48, 137, 154, 191, 19},  {12, 146, 68, 190, 19}, {414, 145, 456, 168, 16},
    {260, 162, 324, 181, 22}, {164, 108, 250, 135, 10}, {4, 107, 38, 137, 18},  {36, 106, 64, 129, 18},
    {506, 89, 604, 119, 9},   {406, 97, 470, 126, 15},  {270, 60, 384, 81, 17}, {298, 79, 366, 101, 17},
    {154, 66, 226, 94, 24},   {26, 46, 108, 95, 14},    {506, 8, 622, 62, 21},  {320, 7, 418, 44, 23},
    {194, 3, 270, 23, 20},    {12, 3, 96, 33, 13},
};

struct PlaceName {
    int code;
    const char* label;
};
constexpr PlaceName place_names[] = {
    {9, "Koulu"}, {10, "Sauna"},   {12, "Museo"}, {13, "Tori"},   {14, "Posti"},
    {15, "Sali"}, {16, "Kela"},    {17, "Asema"}, {18, "Satama"}, {19, "Sairaala"},
    {20, "Pubi"}, {21, "Hotelli"}, {22, "Baari"}, {23, "Kirkko"}, {24, "Kahvila"},
};

// Palette slots shared by the three pictures.
enum : std::uint8_t {
    black = 0,
    grass = 1,
    grass_dark = 2,
    asphalt = 3,
    road_mark = 4,
    kerb = 5,
    tree_dark = 6,
    tree_light = 7,
    plate = 10,
    ink = 11,
    heart = 13,
    heart_light = 14,
    white = 15,
    panel_text = 28,
    panel_frame = 29,
    sky_first = 32,  // 32 steps of a sky gradient, 32..63
    // Buildings, 64..95 (building_colour_first..last).
    outline = 64,
    window_dark = 65,
    window_lit = 66,
    door = 67,
    wall_first = 68,  // pairs of wall and its shade, 68..75
    roof_first = 76,  // pairs of roof and its shade, 76..87
    cross_red = 88,
    // The street scene.
    car_body = 96,
    car_shade = 97,
    tyre = 98,
    hub = 99,
    glass = 100,
    glass_light = 101,
    headlamp = 102,
    tail_lamp = 103,
    chrome = 104,
    far_house = 128,
    far_house_2 = 129,
    far_window = 130,
    pavement = 131,
    lamp_post = 133,
};

struct Rgb {
    int r, g, b;
};

void set_colour(Canvas& c, int index, Rgb rgb) {
    c.palette[index * 3 + 0] = static_cast<std::uint8_t>(std::clamp(rgb.r, 0, 63));
    c.palette[index * 3 + 1] = static_cast<std::uint8_t>(std::clamp(rgb.g, 0, 63));
    c.palette[index * 3 + 2] = static_cast<std::uint8_t>(std::clamp(rgb.b, 0, 63));
}

// One palette for all three pictures, so that a colour means the same
// everywhere; the unused slots hold a grey ramp.
Canvas new_canvas() {
    Canvas c;
    for (int i = 0; i < 256; ++i) set_colour(c, i, {i / 4, i / 4, i / 4});
    set_colour(c, black, {0, 0, 0});
    set_colour(c, grass, {14, 38, 14});
    set_colour(c, grass_dark, {11, 33, 12});
    set_colour(c, asphalt, {22, 22, 24});
    set_colour(c, road_mark, {58, 56, 46});
    set_colour(c, kerb, {38, 38, 36});
    set_colour(c, tree_dark, {3, 20, 6});
    set_colour(c, tree_light, {8, 30, 9});
    set_colour(c, plate, {60, 59, 52});
    set_colour(c, ink, {6, 6, 12});
    set_colour(c, money_colour, {63, 50, 6});
    set_colour(c, heart, {58, 8, 12});
    set_colour(c, heart_light, {63, 40, 40});
    set_colour(c, white, {63, 63, 63});
    set_colour(c, panel_text, {50, 50, 54});
    set_colour(c, panel_frame, {24, 24, 30});
    set_colour(c, covered_colour, {7, 7, 11});
    for (int i = 0; i < 32; ++i) {
        // Evening sky: deep blue at the top, warm near the horizon.
        set_colour(c, sky_first + i, {8 + i * 50 / 31, 14 + i * 30 / 31, 40 - i * 14 / 31});
    }
    set_colour(c, outline, {10, 8, 8});
    set_colour(c, window_dark, {14, 24, 38});
    set_colour(c, window_lit, {60, 56, 30});
    set_colour(c, door, {26, 15, 8});
    const Rgb walls[] = {{56, 52, 42}, {44, 50, 56}, {54, 38, 32}, {58, 54, 34}};
    for (int i = 0; i < 4; ++i) {
        set_colour(c, wall_first + 2 * i, walls[i]);
        set_colour(c, wall_first + 2 * i + 1, {walls[i].r * 3 / 4, walls[i].g * 3 / 4, walls[i].b * 3 / 4});
    }
    const Rgb roofs[] = {{46, 14, 10}, {12, 34, 26}, {30, 32, 36}, {36, 22, 12}, {20, 18, 44}, {48, 30, 8}};
    for (int i = 0; i < 6; ++i) {
        set_colour(c, roof_first + 2 * i, roofs[i]);
        set_colour(c, roof_first + 2 * i + 1, {roofs[i].r * 2 / 3, roofs[i].g * 2 / 3, roofs[i].b * 2 / 3});
    }
    set_colour(c, cross_red, {60, 6, 6});
    set_colour(c, car_body, {63, 52, 6});
    set_colour(c, car_shade, {46, 34, 2});
    set_colour(c, tyre, {5, 5, 6});
    set_colour(c, hub, {40, 40, 44});
    set_colour(c, glass, {18, 30, 42});
    set_colour(c, glass_light, {40, 52, 60});
    set_colour(c, headlamp, {63, 63, 48});
    set_colour(c, tail_lamp, {60, 4, 4});
    set_colour(c, chrome, {48, 48, 52});
    set_colour(c, far_house, {16, 14, 26});
    set_colour(c, far_house_2, {22, 18, 30});
    set_colour(c, far_window, {58, 50, 24});
    set_colour(c, pavement, {34, 33, 32});
    set_colour(c, lamp_post, {12, 12, 14});
    return c;
}

void put(Canvas& c, int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= 320 || y < 0 || y >= 200) return;
    c.pixels[static_cast<std::size_t>(y * 320 + x)] = colour;
}

std::uint8_t at(const Canvas& c, int x, int y) { return c.pixels[static_cast<std::size_t>(y * 320 + x)]; }

void fill(Canvas& c, PixelRect r, std::uint8_t colour) {
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) put(c, x, y, colour);
    }
}

void frame(Canvas& c, PixelRect r, std::uint8_t colour) {
    for (int x = r.x0; x <= r.x1; ++x) {
        put(c, x, r.y0, colour);
        put(c, x, r.y1, colour);
    }
    for (int y = r.y0; y <= r.y1; ++y) {
        put(c, r.x0, y, colour);
        put(c, r.x1, y, colour);
    }
}

void disc(Canvas& c, int cx, int cy, int radius, std::uint8_t colour) {
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            if (x * x + y * y <= radius * radius + radius / 2) put(c, cx + x, cy + y, colour);
        }
    }
}

// UTF-8 to code page 437: the pictures' text is in the PC's own character set.
std::string to_cp437(const char* utf8) {
    std::string out;
    for_each_utf8_char(
        utf8, [&out](std::uint16_t, int code) { out.push_back(static_cast<char>(code == cp437_none ? '?' : code)); });
    return out;
}

// Text from the VGA font. scale_y 0 squeezes each glyph into 8 rows by
// joining pairs of rows; -1 keeps only rows 2-11, where the letters lie
// (no descenders), which keeps the map's labels small and sharp.
int text_width(const std::string& cp437, int scale) { return static_cast<int>(cp437.size()) * 8 * scale; }

void draw_text(Canvas& c, int x, int y, const std::string& cp437, std::uint8_t colour, int scale_x, int scale_y) {
    for (std::size_t i = 0; i < cp437.size(); ++i) {
        const int code = static_cast<std::uint8_t>(cp437[i]);
        const int gx = x + static_cast<int>(i) * 8 * scale_x;
        const int rows = scale_y == 0 ? 8 : scale_y < 0 ? 10 : 16;
        for (int row = 0; row < rows; ++row) {
            unsigned bits = 0;
            if (scale_y == 0) {
                bits = vga_font[static_cast<std::size_t>(code * 16 + 2 * row)] |
                       vga_font[static_cast<std::size_t>(code * 16 + 2 * row + 1)];
            } else if (scale_y < 0) {
                bits = vga_font[static_cast<std::size_t>(code * 16 + 2 + row)];
            } else {
                bits = vga_font[static_cast<std::size_t>(code * 16 + row)];
            }
            for (int col = 0; col < 8; ++col) {
                if ((bits & (0x80u >> col)) == 0) continue;
                const int sy = scale_y <= 0 ? 1 : scale_y;
                for (int dy = 0; dy < sy; ++dy) {
                    for (int dx = 0; dx < scale_x; ++dx) put(c, gx + col * scale_x + dx, y + row * sy + dy, colour);
                }
            }
        }
    }
}

// Text with a one-pixel dark rim, readable on any background.
void draw_outlined_text(Canvas& c, int x, int y, const std::string& cp437, std::uint8_t colour, std::uint8_t rim,
                        int scale_x, int scale_y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) draw_text(c, x + dx, y + dy, cp437, rim, scale_x, scale_y);
        }
    }
    draw_text(c, x, y, cp437, colour, scale_x, scale_y);
}

// The pixels wholly inside a region: column c covers mouse x 2c and 2c + 1.
PixelRect region_pixels(const Region& r) { return {r.x0 / 2 + 1, r.y0 + 1, (r.x1 - 2) / 2, r.y1 - 1}; }

bool in_any_region(int x, int y) {
    for (const Region& r : town_regions) {
        const PixelRect p = region_pixels(r);
        // A margin keeps trees off the buildings' edges.
        if (x >= p.x0 - 2 && x <= p.x1 + 2 && y >= p.y0 - 2 && y <= p.y1 + 2) return true;
    }
    return false;
}

// Streets between the blocks, laid out by hand around the regions.
constexpr PixelRect streets[] = {
    {0, 36, 156, 43},    {139, 0, 154, 58},   {57, 48, 250, 56},    {58, 36, 72, 135},    {0, 101, 198, 105},
    {194, 48, 201, 190}, {236, 0, 251, 170},  {58, 128, 81, 137},   {78, 136, 250, 143},  {78, 183, 219, 190},
    {252, 65, 319, 86},  {304, 64, 315, 190}, {236, 124, 319, 134}, {256, 181, 319, 190},
};

void draw_streets(Canvas& c) {
    for (const PixelRect& s : streets) fill(c, s, kerb);
    for (const PixelRect& s : streets) fill(c, {s.x0 + 1, s.y0 + 1, s.x1 - 1, s.y1 - 1}, asphalt);
    // Dashed centre lines on the wider streets.
    for (const PixelRect& s : streets) {
        const int w = s.x1 - s.x0 + 1;
        const int h = s.y1 - s.y0 + 1;
        if (w >= h && h >= 8) {
            const int y = (s.y0 + s.y1) / 2;
            for (int x = s.x0 + 3; x <= s.x1 - 3; ++x) {
                if (x % 8 < 4) put(c, x, y, road_mark);
            }
        } else if (h > w && w >= 8) {
            const int x = (s.x0 + s.x1) / 2;
            for (int y = s.y0 + 3; y <= s.y1 - 3; ++y) {
                if (y % 8 < 4) put(c, x, y, road_mark);
            }
        }
    }
}

void draw_ground(Canvas& c) {
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // A quiet dither so the lawns are not flat.
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            put(c, x, y, (h % 11) == 0 ? grass_dark : grass);
        }
    }
}

void draw_trees(Canvas& c) {
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 134775813u + 1u;
        return static_cast<int>(((seed >> 16) * static_cast<std::uint32_t>(n)) >> 16);
    };
    for (int attempt = 0; attempt < 900; ++attempt) {
        const int x = next(314) + 3;
        const int y = next(180) + 3;
        bool free = true;
        for (int dy = -3; dy <= 3 && free; ++dy) {
            for (int dx = -3; dx <= 3 && free; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px < 0 || px >= 320 || py < 0 || py >= 172) {
                    free = false;
                } else {
                    const std::uint8_t v = at(c, px, py);
                    free = (v == grass || v == grass_dark) && !in_any_region(px, py);
                }
            }
        }
        if (!free) continue;
        disc(c, x, y, 2, tree_dark);
        put(c, x - 1, y - 1, tree_light);
        put(c, x, y - 1, tree_light);
    }
}

// A building seen from above and a little from the front: a roof with a
// ridge, a wall with windows, a door in the middle.
void draw_building(Canvas& c, PixelRect r, int style) {
    const std::uint8_t wall = static_cast<std::uint8_t>(wall_first + 2 * (style % 4));
    const std::uint8_t wall_shade = static_cast<std::uint8_t>(wall + 1);
    const std::uint8_t roof = static_cast<std::uint8_t>(roof_first + 2 * (style % 6));
    const std::uint8_t roof_shade = static_cast<std::uint8_t>(roof + 1);
    const int h = r.y1 - r.y0 + 1;
    const int wall_rows = std::clamp(h * 2 / 5, 5, 14);
    const int wall_top = r.y1 - wall_rows + 1;
    fill(c, r, outline);
    fill(c, {r.x0 + 1, r.y0 + 1, r.x1 - 1, wall_top - 1}, roof);
    for (int x = r.x0 + 1; x <= r.x1 - 1; ++x) {
        if ((x - r.x0) % 4 == 0) {
            for (int y = r.y0 + 1; y < wall_top; ++y) put(c, x, y, roof_shade);
        }
    }
    fill(c, {r.x0 + 1, wall_top, r.x1 - 1, r.y1 - 1}, wall);
    fill(c, {r.x0 + 1, r.y1 - 1, r.x1 - 1, r.y1 - 1}, wall_shade);
    for (int x = r.x0 + 3; x + 2 <= r.x1 - 3; x += 5) {
        const std::uint8_t w = ((x * 7 + r.y0) % 3 == 0) ? window_lit : window_dark;
        fill(c, {x, wall_top + 1, x + 2, wall_top + 2}, w);
    }
    const int mid = (r.x0 + r.x1) / 2;
    if (wall_rows >= 6) fill(c, {mid - 1, r.y1 - 3, mid + 1, r.y1 - 1}, door);
}

int code_style(int code) { return code * 5 % 11; }

}  // namespace

std::vector<StandinPlace> standin_places() {
    std::vector<StandinPlace> places;
    for (const PlaceName& name : place_names) {
        StandinPlace place;
        place.code = name.code;
        place.label = name.label;
        for (const Region& r : town_regions) {
            if (r.code != name.code) continue;
            const PixelRect p = region_pixels(r);
            // One pixel of lawn between the building and its region's border.
            place.parts.push_back({p.x0 + 1, p.y0 + 1, p.x1 - 1, p.y1 - 1});
        }
        places.push_back(place);
    }
    return places;
}

Canvas draw_map_picture() {
    Canvas c = new_canvas();
    draw_ground(c);
    draw_streets(c);
    draw_trees(c);

    const std::vector<StandinPlace> places = standin_places();
    for (const StandinPlace& place : places) {
        for (const PixelRect& part : place.parts) draw_building(c, part, code_style(place.code));
    }
    // Two parts of one building: the first part's wall must not cut through
    // the joined roof, so the joint is drawn over with the roof again.
    for (const StandinPlace& place : places) {
        if (place.parts.size() < 2) continue;
        const PixelRect a = place.parts[0];
        const PixelRect b = place.parts[1];
        const PixelRect joint{std::max(a.x0, b.x0) + 1, std::max(a.y0, b.y0) + 1, std::min(a.x1, b.x1) - 1,
                              std::min(a.y1, b.y1) - 1};
        if (joint.x0 <= joint.x1 && joint.y0 <= joint.y1) {
            fill(c, joint, static_cast<std::uint8_t>(roof_first + 2 * (code_style(place.code) % 6)));
        }
    }
    // A red cross on the hospital, a cross on the church tower.
    for (const StandinPlace& place : places) {
        const PixelRect r = place.parts[0];
        const int cx = (r.x0 + r.x1) / 2;
        if (place.code == 19) {
            fill(c, {cx - 1, r.y0 + 3, cx + 1, r.y0 + 11}, cross_red);
            fill(c, {cx - 4, r.y0 + 6, cx + 4, r.y0 + 8}, cross_red);
        } else if (place.code == 23) {
            fill(c, {cx - 4, r.y0 + 2, cx + 4, r.y0 + 14}, outline);
            fill(c, {cx - 3, r.y0 + 3, cx + 3, r.y0 + 13}, wall_first);
            fill(c, {cx, r.y0 + 4, cx, r.y0 + 12}, outline);
            fill(c, {cx - 2, r.y0 + 6, cx + 2, r.y0 + 6}, outline);
        }
    }
    // Names on plates over the roofs; a name wider than its building reaches
    // over the lawn or the street beside it.
    for (const StandinPlace& place : places) {
        const std::string text = to_cp437(place.label);
        PixelRect box = place.parts[0];
        for (const PixelRect& p : place.parts) {
            if (p.x1 - p.x0 > box.x1 - box.x0) box = p;
        }
        const int w = text_width(text, 1);
        int x = (box.x0 + box.x1 + 1) / 2 - w / 2;
        x = std::clamp(x, 1, 318 - w);
        const int roof_mid = box.y0 + std::max(2, (box.y1 - box.y0 + 1) * 3 / 10 - 4);
        const int y = (place.code == 19 || place.code == 23) ? box.y1 - 22 : roof_mid;
        fill(c, {x - 1, y - 1, x + w, y + 10}, plate);
        frame(c, {x - 2, y - 2, x + w + 1, y + 11}, ink);
        draw_text(c, x, y, text, ink, 1, -1);
    }

    // The status strip: the money bar runs along rows 192-199 from column 37
    // over ground of the colour that the game paints where money is lost.
    fill(c, {0, 191, 319, 191}, panel_frame);
    fill(c, {0, 192, 319, 199}, covered_colour);
    draw_text(c, 2, 192, to_cp437("RAHA"), panel_text, 1, 0);
    // The three lives on a plate of the same colour, so a lost one vanishes.
    fill(c, {218, 173, 255, 190}, panel_frame);
    fill(c, {219, 174, 254, 189}, covered_colour);
    for (int i = 0; i < 3; ++i) {
        const int x0 = 222 + 10 * i;
        fill(c, {x0, 177, x0 + 9, 186}, heart);
        fill(c, {x0 + 1, 178, x0 + 8, 178}, heart_light);
        fill(c, {x0 + 1, 178, x0 + 1, 184}, heart_light);
        frame(c, {x0, 177, x0 + 9, 186}, black);
    }
    draw_outlined_text(c, 176, 177, to_cp437("KYYDIT"), white, ink, 1, -1);
    return c;
}

Canvas draw_intro_picture() {
    Canvas c = new_canvas();
    for (int y = 0; y < 200; ++y) {
        const int step = std::min(31, y * 32 / 150);
        for (int x = 0; x < 320; ++x) put(c, x, y, static_cast<std::uint8_t>(sky_first + step));
    }
    // A skyline and a street at the bottom.
    std::uint32_t seed = 777;
    for (int x = 0; x < 320;) {
        seed = seed * 134775813u + 1u;
        const int w = 14 + static_cast<int>((seed >> 16) % 22);
        const int h = 24 + static_cast<int>((seed >> 8) % 40);
        const std::uint8_t col = (x / 7) % 2 ? far_house : far_house_2;
        fill(c, {x, 160 - h, x + w - 1, 160}, col);
        for (int wy = 160 - h + 4; wy < 156; wy += 7) {
            for (int wx = x + 3; wx + 2 < x + w - 2; wx += 6) {
                if (((wx * 31 + wy * 17) % 5) < 2) fill(c, {wx, wy, wx + 2, wy + 3}, far_window);
            }
        }
        x += w;
    }
    fill(c, {0, 161, 319, 199}, asphalt);
    for (int x = 4; x < 320; x += 24) fill(c, {x, 179, x + 11, 180}, road_mark);

    const std::string title = to_cp437("MOLVERIK");
    const int tw = text_width(title, 4);
    for (int d = 3; d >= 1; --d) draw_text(c, (320 - tw) / 2 + d, 14 + d, title, ink, 4, 3);
    draw_text(c, (320 - tw) / 2, 14, title, money_colour, 4, 3);
    const std::string sub = to_cp437("invataksipeli");
    draw_outlined_text(c, (320 - text_width(sub, 2)) / 2, 70, sub, white, ink, 2, 1);
    const std::string note = to_cp437("korvikeaineisto, ei alkuperäinen peli");
    draw_outlined_text(c, (320 - text_width(note, 1)) / 2, 96, note, plate, ink, 1, 1);
    // And for the player who reads no Finnish.
    const std::string note_en = to_cp437("stand-in set, not the original game");
    draw_outlined_text(c, (320 - text_width(note_en, 1)) / 2, 113, note_en, plate, ink, 1, 1);
    const std::string press = to_cp437("Paina näppäintä");
    draw_outlined_text(c, (320 - text_width(press, 1)) / 2, 184, press, white, ink, 1, 1);

    // The taxi, larger, on the street.
    const int x0 = 118;
    const int y0 = 140;
    fill(c, {x0 + 18, y0, x0 + 64, y0 + 14}, car_body);
    fill(c, {x0 + 22, y0 + 3, x0 + 39, y0 + 13}, glass);
    fill(c, {x0 + 43, y0 + 3, x0 + 60, y0 + 13}, glass);
    fill(c, {x0 + 23, y0 + 4, x0 + 26, y0 + 6}, glass_light);
    fill(c, {x0 + 24, y0 - 11, x0 + 59, y0 - 1}, money_colour);
    draw_text(c, x0 + 26, y0 - 11, to_cp437("TAXI"), ink, 1, -1);
    fill(c, {x0, y0 + 15, x0 + 84, y0 + 30}, car_body);
    fill(c, {x0, y0 + 27, x0 + 84, y0 + 30}, car_shade);
    fill(c, {x0 + 80, y0 + 17, x0 + 84, y0 + 21}, headlamp);
    fill(c, {x0, y0 + 17, x0 + 2, y0 + 21}, tail_lamp);
    disc(c, x0 + 18, y0 + 31, 7, tyre);
    disc(c, x0 + 18, y0 + 31, 3, hub);
    disc(c, x0 + 66, y0 + 31, 7, tyre);
    disc(c, x0 + 66, y0 + 31, 3, hub);
    return c;
}

Canvas draw_ride_picture() {
    Canvas c = new_canvas();
    for (int y = 0; y < 120; ++y) {
        const int step = std::min(31, y * 32 / 120);
        for (int x = 0; x < 320; ++x) put(c, x, y, static_cast<std::uint8_t>(sky_first + step));
    }
    disc(c, 52, 30, 12, road_mark);
    std::uint32_t seed = 4242;
    for (int x = 0; x < 320;) {
        seed = seed * 134775813u + 1u;
        const int w = 20 + static_cast<int>((seed >> 16) % 30);
        const int h = 50 + static_cast<int>((seed >> 8) % 60);
        const std::uint8_t col = (x / 5) % 2 ? far_house : far_house_2;
        fill(c, {x, 150 - h, x + w - 2, 150}, col);
        for (int wy = 150 - h + 5; wy < 144; wy += 9) {
            for (int wx = x + 4; wx + 3 < x + w - 4; wx += 7) {
                if (((wx * 13 + wy * 7) % 4) != 0) fill(c, {wx, wy, wx + 3, wy + 4}, far_window);
            }
        }
        x += w;
    }
    fill(c, {0, 151, 319, 163}, pavement);
    for (int x = 0; x < 320; x += 16) fill(c, {x, 151, x, 163}, kerb);
    for (int x = 30; x < 320; x += 80) {
        fill(c, {x, 100, x + 1, 162}, lamp_post);
        fill(c, {x - 3, 98, x + 4, 100}, lamp_post);
        fill(c, {x - 2, 101, x + 3, 101}, headlamp);
    }
    fill(c, {0, 164, 319, 165}, kerb);
    // The road; its lane marks lie above row 177, out of the car strip that
    // the ride scene copies and smears to the left.
    fill(c, {0, 166, 319, 199}, asphalt);
    for (int x = 0; x < 320; x += 20) fill(c, {x, 170, x + 9, 171}, road_mark);

    // The taxi, facing left, in columns 247-309 and rows 177-199. The scene
    // draws the strip a row lower and never erases: so the strip's top row
    // and its two rightmost columns, which stay behind, are bare road.
    const int x0 = 248;
    fill(c, {x0 + 14, 179, x0 + 44, 186}, car_body);
    fill(c, {x0 + 12, 179, x0 + 13, 186}, car_body);
    fill(c, {x0 + 17, 180, x0 + 27, 186}, glass);
    fill(c, {x0 + 30, 180, x0 + 41, 186}, glass);
    fill(c, {x0 + 18, 181, x0 + 20, 182}, glass_light);
    fill(c, {x0 + 24, 178, x0 + 33, 178}, money_colour);
    fill(c, {x0, 187, x0 + 58, 194}, car_body);
    fill(c, {x0 + 1, 186, x0 + 57, 186}, car_body);
    fill(c, {x0, 193, x0 + 58, 194}, car_shade);
    fill(c, {x0, 188, x0 + 2, 190}, headlamp);
    fill(c, {x0 + 56, 188, x0 + 58, 190}, tail_lamp);
    fill(c, {x0 + 26, 188, x0 + 26, 192}, car_shade);
    fill(c, {x0 - 1, 192, x0 + 3, 193}, chrome);
    fill(c, {x0 + 55, 192, x0 + 59, 193}, chrome);
    disc(c, x0 + 12, 195, 4, tyre);
    disc(c, x0 + 12, 195, 1, hub);
    disc(c, x0 + 46, 195, 4, tyre);
    disc(c, x0 + 46, 195, 1, hub);
    return c;
}

std::vector<std::uint8_t> rix_block(const Canvas& canvas) {
    static constexpr std::uint8_t header[10] = {'R', 'I', 'X', '3', 0x40, 0x01, 0xC8, 0x00, 0xAF, 0x00};
    std::vector<std::uint8_t> block(10 + 768 + 64000);
    std::copy(std::begin(header), std::end(header), block.begin());
    std::copy(canvas.palette.begin(), canvas.palette.end(), block.begin() + 10);
    std::copy(canvas.pixels.begin(), canvas.pixels.end(), block.begin() + 10 + 768);
    return block;
}

}  // namespace molverik::tools
