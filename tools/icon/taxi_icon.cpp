// The program's icon: the yellow taxi, drawn for each icon size.
#include "icon/taxi_icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

namespace molverik::tools {
namespace {

// The taxi's colours, 0xAARRGGBB, after the stand-in set's car.
constexpr std::uint32_t outline = 0xFF1E1A14;
constexpr std::uint32_t body = 0xFFFFD218;
constexpr std::uint32_t shade = 0xFFBA8908;
constexpr std::uint32_t glass = 0xFF2E4C6A;
constexpr std::uint32_t glass_light = 0xFF8CB4D0;
constexpr std::uint32_t sign = 0xFFFFF4B0;
constexpr std::uint32_t tyre = 0xFF141414;
constexpr std::uint32_t hub = 0xFFA8A8B0;
constexpr std::uint32_t headlamp = 0xFFFFFCC0;
constexpr std::uint32_t tail_lamp = 0xFFE02020;
constexpr std::uint32_t chrome = 0xFFC8C8D0;

// Maps a grid letter to its colour. Anything else, the '.' of the background included, becomes 0,
// which is fully transparent. The named colours all have alpha 0xFF, so alpha alone tells a
// painted point from an empty one.
std::uint32_t grid_colour(char c) {
    switch (c) {
        case 'o': return outline;
        case 'y': return body;
        case 's': return shade;
        case 'g': return glass;
        case 'G': return glass_light;
        case 'w': return sign;
        case 'k': return tyre;
        case 'h': return hub;
        case 'l': return headlamp;
        case 'r': return tail_lamp;
        default: return 0;
    }
}

// The small icons, pixel by pixel: a smoothed drawing this small is a blur.
// Formatting off: pixel grids, one row of the picture to a line.
// clang-format off
constexpr std::array<std::string_view, 16> taxi_16 = {
    "................",
    "................",
    "................",
    "......oooo......",
    "......owwo......",
    "....oooooooo....",
    "...oGggygggo....",
    "..oggggyggggo...",
    ".ooyyyyyyyyyyoo.",
    "oyyyyyyyyyyyyyyo",
    "oryyyyysyyyyyylo",
    "oyyyyyysyyyyyyyo",
    "osokkossssokkoso",
    "ookhhkooookhhkoo",
    "..okko....okko..",
    "................",
};

// Needs 32 rows of 32 characters. from_grid does not check this, and a row of the wrong length
// would still compile, shift the pixels after it and leave a count other than 32 x 32 for callers
// that index by size.
constexpr std::array<std::string_view, 32> taxi_32 = {
    "................................",
    "................................",
    "................................",
    "................................",
    "............oooooooo............",
    "............owwwwwwo............",
    "............owwwwwwo............",
    ".........oooooooooooooo.........",
    "........oyyyyyyyyyyyyyyo........",
    ".......oyGGggggyyGGggggyo.......",
    "......oyGggggggyyGggggggyo......",
    ".....oyggggggggyyggggggggyo.....",
    "....oygggggggggyygggggggggyo....",
    "...oyyyyyyyyyyyyyyyyyyyyyyyyo...",
    "..ooyyyyyyyyyyyysyyyyyyyyyyyoo..",
    ".oyyyyyyyyyyyyyysyyyyyyyyyyyyyo.",
    ".oryyyyyyyyyyyyysyyssyyyyyyyllo.",
    ".oryyyyyyyyyyyyysyyyyyyyyyyyllo.",
    ".oyyyyyyyyyyyyyysyyyyyyyyyyyyyo.",
    ".oyyyyookkooyyyysyyyookkooyyyyo.",
    ".osssokkkkkkossssssokkkkkkossso.",
    ".osssokkkkkkossssssokkkkkkossso.",
    "..oookkkhhkkkooooookkkhhkkkooo..",
    "....okkkhhkkko....okkkhhkkko....",
    ".....okkkkkko......okkkkkko.....",
    ".....okkkkkko......okkkkkko.....",
    "......ookkoo........ookkoo......",
    "........oo............oo........",
    "................................",
    "................................",
    "................................",
    "................................",
};
// clang-format on

std::vector<std::uint32_t> from_grid(std::span<const std::string_view> rows) {
    std::vector<std::uint32_t> pixels;
    for (std::string_view row : rows) {
        for (char c : row) pixels.push_back(grid_colour(c));
    }
    return pixels;
}

// The larger icons are shapes on a 256-unit square, each a signed distance
// (negative inside), so that one shape also gives its own outline.
struct Point {
    double x = 0;
    double y = 0;
};

// One record serves all three kinds, and distance reads just the fields its kind uses. box, disc
// and quad fill it by position, so a change in the order of the fields must be made there too. The
// default clip_top lies so far up that it has no effect.
struct Shape {
    enum Kind { round_rect, circle, polygon } kind = round_rect;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // round_rect: the box; circle: centre (x0, y0)
    double radius = 0;                      // corner or circle radius
    std::array<Point, 4> corners{};         // polygon, in drawing order
    double clip_top = -1e9;                 // nothing above this line
};

double distance(const Shape& s, Point p) {
    double d = 0;
    switch (s.kind) {
        case Shape::round_rect: {
            // hx and hy are the half sides of the box shrunk by the radius, and subtracting the
            // radius at the end grows it back with round corners. For the body, box(12, 116, 244,
            // 192, 20), the point (128, 100) gives qx = -96 and qy = 36, so d = 36 + 0 - 20 = 16,
            // its height above the top edge.
            const double hx = (s.x1 - s.x0) / 2 - s.radius;
            const double hy = (s.y1 - s.y0) / 2 - s.radius;
            const double qx = std::abs(p.x - (s.x0 + s.x1) / 2) - hx;
            const double qy = std::abs(p.y - (s.y0 + s.y1) / 2) - hy;
            d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - s.radius;
            break;
        }
        case Shape::circle: d = std::hypot(p.x - s.x0, p.y - s.y0) - s.radius; break;
        case Shape::polygon: {
            // Distance to the nearest edge; the sign by the crossing count.
            double nearest = 1e9;
            bool inside = false;
            // j starts at the last corner, so the edge that closes the polygon is counted too. The
            // corners may run either way round, but two neighbours must differ, or the division by
            // the squared edge length below would be 0 / 0.
            for (std::size_t i = 0, j = s.corners.size() - 1; i < s.corners.size(); j = i++) {
                const Point a = s.corners[j], b = s.corners[i];
                const double ex = b.x - a.x, ey = b.y - a.y;
                // t is the place along the edge nearest to p, held to 0..1 so that a point beyond
                // an end is measured to that corner.
                const double t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t));
                // Counts edges crossed by a line going right from p; an odd count means inside. In
                // the cabin quad, (128, 95) has its left edge at x = 61 and its right edge at x =
                // 189, so one crossing lies to the right. The first test also rules out level
                // edges, which keeps ey from being 0 in the division.
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey) inside = !inside;
            }
            d = inside ? -nearest : nearest;
            break;
        }
    }
    // The larger of two signed distances is their intersection, so a point above clip_top counts
    // as outside: with clip_top 170, a point at y = 150 is at least 20 away.
    return std::max(d, s.clip_top - p.y);
}

// The radius may be at most half the shorter side, or hx or hy in distance turns negative. At
// exactly half, as in the door handle-sized box(142, 134, 160, 140, 3), the ends become half
// circles.
Shape box(double x0, double y0, double x1, double y1, double radius) {
    return {Shape::round_rect, x0, y0, x1, y1, radius, {}};
}
Shape disc(double x, double y, double radius) { return {Shape::circle, x, y, 0, 0, radius, {}}; }
Shape quad(Point a, Point b, Point c, Point d) { return {Shape::polygon, 0, 0, 0, 0, 0, {a, b, c, d}}; }

struct Layer {
    Shape shape;
    std::uint32_t colour = 0;
    bool outlined = false;  // part of the silhouette, ringed in the outline colour
};

// The taxi facing right: roof sign, cabin with two windows, body, lamps,
// bumpers and wheels, painted in this order.
std::vector<Layer> taxi_layers() {
    // The same box as the body, cut off above y = 170, so the shading follows the body's rounded
    // lower corners.
    Shape shade_band = box(12, 116, 244, 192, 20);
    shade_band.clip_top = 170;
    // Later entries cover earlier ones, outlines included. The body's ring therefore draws a line
    // across the cabin, and the windows, which reach down to y = 118, come after the body so that
    // this line does not cut them. The hubs must follow the tyres, or they would be hidden.
    return {
        {box(100, 42, 156, 70, 5), sign, true},
        {quad({78, 64}, {172, 64}, {206, 126}, {44, 126}), body, true},
        {box(12, 116, 244, 192, 20), body, true},
        {box(4, 172, 40, 188, 6), chrome, true},
        {box(216, 172, 252, 188, 6), chrome, true},
        {quad({86, 76}, {122, 76}, {122, 118}, {62, 118}), glass, false},
        {quad({132, 76}, {164, 76}, {190, 118}, {132, 118}), glass, false},
        {quad({88, 80}, {100, 80}, {86, 100}, {76, 100}), glass_light, false},
        {quad({136, 80}, {148, 80}, {140, 100}, {136, 100}), glass_light, false},
        {shade_band, shade, false},
        {box(125, 126, 129, 170, 1), shade, false},
        {box(142, 134, 160, 140, 3), shade, false},
        {box(228, 128, 244, 146, 5), headlamp, false},
        {box(12, 128, 24, 146, 4), tail_lamp, false},
        {disc(68, 192, 30), tyre, true},
        {disc(188, 192, 30), tyre, true},
        {disc(68, 192, 12), hub, false},
        {disc(188, 192, 12), hub, false},
    };
}

// Goes through the layers from back to front, and the last one to touch the point decides. With a
// ring of 4, (68, 224) lies 2 units outside the left tyre and gets the outline colour, while (68,
// 230) lies 8 outside and stays 0. A layer without an outline changes nothing beyond its own edge.
std::uint32_t paint(const std::vector<Layer>& layers, Point p, double ring) {
    std::uint32_t colour = 0;
    for (const Layer& layer : layers) {
        const double d = distance(layer.shape, p);
        if (d <= 0) {
            colour = layer.colour;
        } else if (layer.outlined && d <= ring) {
            colour = outline;
        }
    }
    return colour;
}

// Each pixel is the mean of 4 x 4 samples, its colour weighted by coverage.
std::vector<std::uint32_t> from_shapes(int size) {
    constexpr int samples = 4;
    const double unit = 256.0 / size;
    // At least 4 units, and at least 1.25 pixels so that the outline survives in small icons. The
    // two meet at size 80: at 48 a pixel is 5.33 units and the ring 6.67, while at 256 the ring is
    // 4 units, or 4 pixels.
    const double ring = std::max(4.0, unit * 1.25);
    const std::vector<Layer> layers = taxi_layers();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double a = 0, r = 0, g = 0, b = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // The half step puts the samples at 0.125, 0.375, 0.625 and 0.875 of the
                    // pixel, evenly about its centre, before scaling to the 256-unit square.
                    const Point p{(x + (sx + 0.5) / samples) * unit, (y + (sy + 0.5) / samples) * unit};
                    const std::uint32_t c = paint(layers, p, ring);
                    if ((c >> 24) == 0) continue;
                    a += 1;
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
            }
            // No sample hit the taxi: the pixel keeps its initial transparent 0, and channel is
            // spared a division by zero.
            if (a == 0) continue;
            // Divides by the samples that were hit, not by all 16, so an edge pixel keeps its full
            // colour and only its alpha falls. Four hits out of 16 give alpha 64. maskable_png
            // counts on this when it multiplies by alpha.
            const auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::lround(sum / a)); };
            const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255 / (samples * samples)));
            pixels[static_cast<std::size_t>(y) * size + x] =
                alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
        }
    }
    return pixels;
}

}  // namespace

// Returns size x size pixels in rows from the top, or nothing for a size out of range, which
// maskable_png tests for. Only exactly 16 and 32 use the hand-set grids; a size between them, such
// as 24, is drawn from the shapes.
std::vector<std::uint32_t> draw_taxi_icon(int size) {
    if (size < min_icon_size || size > max_icon_size) return {};
    if (size == 16) return from_grid(taxi_16);
    if (size == 32) return from_grid(taxi_32);
    return from_shapes(size);
}

}  // namespace molverik::tools
