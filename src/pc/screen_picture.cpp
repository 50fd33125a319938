// A picture of the emulated screen as a PNG file: scaled as the window scales it, written without any library.
#include "pc/screen_picture.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pc/letterbox.h"
#include "pc/render.h"
#include "pc/video.h"

namespace molverik {

namespace {

// Builds PNG bytes in memory from the emulated screen. screen_png renders the current mode into
// its shared frame, scale_screen resamples that to the asked size, and encode_png turns the result
// into RGB rows and wraps them in chunks. Each chunk goes through put_chunk, which adds the length
// and a CRC from the table made here; zlib_stored supplies the image data's container without
// compressing. Apart from the shared frames that rendering overwrites, nothing is kept between
// calls.
constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Low bit first, so the polynomial is in its reflected form. For n = 128, seven plain
        // shifts leave 1 and the eighth step gives 0xEDB88320, which is table[128].
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> crc_table = make_crc_table();

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = crc_table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so the start is taken after the
    // length is written. An empty chunk such as IEND still gets a CRC over its four type letters.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// The rows, each after its filter byte 0, as a zlib stream of stored blocks.
std::vector<std::uint8_t> zlib_stored(const std::vector<std::uint8_t>& raw) {
    // A stored block's length has 16 bits, so 65535 is the most one can hold. A 960x720 picture
    // has 720 * 2881 = 2074320 raw bytes and takes 32 blocks, the last of 42735.
    constexpr std::size_t block = 65535;
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t at = 0;
    // The test comes last so that empty input still yields one final block, which a deflate stream
    // must have.
    do {
        const std::size_t n = std::min(block, raw.size() - at);
        out.push_back(at + n == raw.size() ? 1 : 0);  // the last block says so
        // Length, then its complement, both low byte first, unlike the big-endian numbers put32
        // writes.
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 runs over the raw bytes, not the block headers. Both sums stay below 65521, so they
    // fit in 16 bits each and b << 16 | a does not overlap.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, b << 16 | a);
    return out;
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return pixel >> shift & 0xFF; }

}  // namespace

PictureSize picture_size(int shown_h) {
    // The width is derived from the height and rounds down: 720 gives 960, 1000 gives 1333.
    const int h = std::max(shown_h, 720);
    return {h * 4 / 3, h};
}

std::vector<std::uint32_t> scale_screen(const std::uint32_t* src, int src_w, int src_h, int w, int h) {
    const PrescaleSize big = prescale_size(src_w, src_h, w, h);
    // Whole factors, as the enlarged size is a multiple of the source. They must be at least 1,
    // since the lookup below divides by them.
    const int kx = big.w / src_w;
    const int ky = big.h / src_h;
    // The enlarged picture's pixel at (x, y), never made whole.
    const auto at = [&](int x, int y) {
        // Samples past an edge repeat the border pixel; x0 + 1 and y0 + 1 can step outside at the
        // right and bottom.
        x = std::clamp(x, 0, big.w - 1);
        y = std::clamp(y, 0, big.h - 1);
        return src[static_cast<std::size_t>(y / ky * src_w + x / kx)];
    };
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Linear filtering samples between the pixel centres of the enlarged
    // picture, in 1/256 steps, as a renderer's linear filter does.
    for (int y = 0; y < h; ++y) {
        const long long fy = ((2LL * y + 1) * big.h * 128) / h - 128;
        // Division truncates towards zero, so a negative position, never below -128, is set to -1
        // by hand to keep the weight within 0..255.
        const int y0 = static_cast<int>(fy >= 0 ? fy / 256 : -1);
        const auto wy = static_cast<std::uint32_t>(fy - y0 * 256LL);
        for (int x = 0; x < w; ++x) {
            const long long fx = ((2LL * x + 1) * big.w * 128) / w - 128;
            const int x0 = static_cast<int>(fx >= 0 ? fx / 256 : -1);
            const auto wx = static_cast<std::uint32_t>(fx - x0 * 256LL);
            const std::uint32_t p00 = at(x0, y0);
            const std::uint32_t p10 = at(x0 + 1, y0);
            const std::uint32_t p01 = at(x0, y0 + 1);
            const std::uint32_t p11 = at(x0 + 1, y0 + 1);
            std::uint32_t pixel = 0;
            for (const int shift : {16, 8, 0}) {
                const std::uint32_t top = channel(p00, shift) * (256 - wx) + channel(p10, shift) * wx;
                const std::uint32_t bottom = channel(p01, shift) * (256 - wx) + channel(p11, shift) * wx;
                // The weights multiply to 65536 in total, and 32768 rounds to nearest. The result
                // cannot exceed 255, so no channel spills into the next.
                const std::uint32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
                pixel |= value << shift;
            }
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = pixel;
        }
    }
    return out;
}

std::vector<std::uint8_t> encode_png(const std::uint32_t* pixels, int w, int h) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter type 0, meaning its bytes are stored unchanged.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
            for (const int shift : {16, 8, 0}) raw.push_back(static_cast<std::uint8_t>(channel(p, shift)));
        }
    }
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(w));
    put32(header, static_cast<std::uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no interlace
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", zlib_stored(raw));
    put_chunk(out, "IEND", {});
    return out;
}

// Renders afresh instead of relying on what the frame arrays hold, so the picture matches the
// screen's state at the call. It leaves the record used by screen_changed alone, so the window's
// own redrawing is not affected.
std::vector<std::uint8_t> screen_png(PictureSize size) {
    std::vector<std::uint32_t> scaled;
    if (video_mode == video_mode_graphics) {
        render_graphics_frame();
        scaled = scale_screen(graphics_frame.data(), graphics_width, graphics_height, size.w, size.h);
    } else {
        render_text_frame();
        scaled = scale_screen(text_frame.data(), text_frame_width, text_frame_height, size.w, size.h);
    }
    return encode_png(scaled.data(), size.w, size.h);
}

std::string picture_name(int year, int month, int day, int hour, int minute, int second, int n) {
    char name[64];
    // Any n below 2 gives the plain name, so a caller's count may start at 0 or 1.
    if (n <= 1) {
        std::snprintf(name, sizeof name, "molverik-%04d-%02d-%02d-%02d%02d%02d.png", year, month, day, hour, minute,
                      second);
    } else {
        std::snprintf(name, sizeof name, "molverik-%04d-%02d-%02d-%02d%02d%02d-%d.png", year, month, day, hour, minute,
                      second, n);
    }
    return name;
}

}  // namespace molverik
