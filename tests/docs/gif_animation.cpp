// An animated GIF writer for the README's picture of a ride: frames of at most 256 colours, each stored as the rectangle that changed.
#include "docs/gif_animation.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace molverik::testing {

namespace {

// Builds a looping GIF in memory and saves it at the end. gif_begin writes the header,
// gif_add_frame holds the newest frame back until a later one fixes its delay, and gif_finish
// writes the last frame, the trailer and the file. Each frame written is cut to its changed
// rectangle, given its own colour table and packed by lzw_encode. The canvas carries the picture
// shown from one frame to the next, so calls must come in that order, with start times that do not
// go back.
void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Variable-width LZW codes, least significant bit first, in sub-blocks of
// at most 255 bytes.
struct CodeWriter {
    std::vector<std::uint8_t> data;
    std::uint32_t bits = 0;
    int bit_count = 0;

    void write(unsigned code, int width) {
        // Fewer than 8 bits are left over from earlier calls, so a 12-bit code reaches bit 19 at
        // most and fits in 32. Codes 4 and 1 at width 3 leave 12 in six bits and no byte yet.
        bits |= static_cast<std::uint32_t>(code) << bit_count;
        bit_count += width;
        while (bit_count >= 8) {
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            bits >>= 8;
            bit_count -= 8;
        }
    }
    // Pads the last partial byte with zero bits, then cuts the data up: 300 bytes become blocks of
    // 255 and 45, and a zero length ends them. The state is not reset, so a writer is flushed
    // once.
    void flush_into(std::vector<std::uint8_t>& out) {
        if (bit_count > 0) data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        out.push_back(0);
    }
};

constexpr unsigned max_codes = 4096;

// The code width grows as the decoder's does: after the code written while
// the next free code is 2^width. At 4095 codes the table starts again.
void lzw_encode(const std::vector<std::uint8_t>& indices, int min_code_size, std::vector<std::uint8_t>& out) {
    const unsigned clear = 1u << min_code_size;
    const unsigned end = clear + 1;
    // Zero can mean "none" because stored codes start at clear + 2.
    std::vector<std::uint16_t> table(max_codes * 256);  // (prefix, byte) -> code, 0 for none
    unsigned next = clear + 2;
    int width = min_code_size + 1;
    CodeWriter writer;
    auto emit = [&](unsigned code) {
        writer.write(code, width);
        // For min_code_size 2 the width starts at 3 and next at 6. The third code after the clear
        // is still written in 3 bits; next is 8 by then, so the fourth takes 4.
        if (next >= (1u << width) && width < 12) ++width;
    };
    emit(clear);
    // Needs at least one index; write_frame passes one pixel even for an unchanged picture.
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t byte = indices[i];
        const std::uint16_t known = table[prefix * 256 + byte];
        if (known != 0) {
            prefix = known;
            continue;
        }
        emit(prefix);
        if (next >= max_codes - 1) {
            // The clear code must go out at the old width, before the reset, since the decoder
            // narrows only after reading it.
            emit(clear);
            std::fill(table.begin(), table.end(), 0);
            next = clear + 2;
            width = min_code_size + 1;
        } else {
            table[prefix * 256 + byte] = static_cast<std::uint16_t>(next++);
        }
        prefix = byte;
    }
    // The loop writes a string only when it cannot be extended, so the last one is still waiting
    // here.
    emit(prefix);
    emit(end);
    out.push_back(static_cast<std::uint8_t>(min_code_size));
    writer.flush_into(out);
}

// Squared distance in RGB, at most 3 * 255 * 255 = 195075, so an int holds it.
int colour_distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

void write_frame(GifAnimation& gif, const std::vector<std::uint32_t>& frame, unsigned delay_cs) {
    // The rectangle that differs from what shows now; a whole frame first.
    int x0 = gif.width, y0 = gif.height, x1 = -1, y1 = -1;
    for (int y = 0; y < gif.height; ++y) {
        for (int x = 0; x < gif.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * gif.width + x;
            // The canvas starts black; without the frame count test, black edges of the first
            // frame would be cut off.
            if (gif.frames > 0 && frame[i] == gif.canvas[i]) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // the same picture held longer: one pixel again
    const int w = x1 - x0 + 1;
    const int h = y1 - y0 + 1;

    std::vector<std::uint32_t> colours;
    std::map<std::uint32_t, std::uint8_t> index_of;
    std::vector<std::uint32_t> extra;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::uint32_t c = frame[static_cast<std::size_t>(y) * gif.width + x];
            if (index_of.count(c) != 0) continue;
            if (colours.size() < 256) {
                index_of[c] = static_cast<std::uint8_t>(colours.size());
                colours.push_back(c);
            } else {
                extra.push_back(c);
                // A placeholder that keeps each surplus colour in extra once; the real index is
                // set below, when all 256 candidates are known.
                index_of[c] = 0;
            }
        }
    }
    for (std::uint32_t c : extra) {
        const auto nearest = std::min_element(colours.begin(), colours.end(), [c](std::uint32_t a, std::uint32_t b) {
            return colour_distance(a, c) < colour_distance(b, c);
        });
        index_of[c] = static_cast<std::uint8_t>(nearest - colours.begin());
    }
    // A table has 2 to 256 entries: one colour gives 1 bit, three give 2 and 256 give 8.
    int bits = 1;
    while ((1u << bits) < colours.size()) ++bits;

    std::vector<std::uint8_t> indices;
    indices.reserve(static_cast<std::size_t>(w) * h);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * gif.width + x;
            const std::uint8_t index = index_of[frame[i]];
            indices.push_back(index);
            // The canvas keeps the colour shown, not the one asked for. An approximated pixel thus
            // differs again next time and may get its exact colour.
            gif.canvas[i] = colours[index];
        }
    }

    std::vector<std::uint8_t>& out = gif.bytes;
    // Graphic control: leave the frame in place, the delay, no transparency.
    const std::uint8_t control[] = {0x21, 0xF9, 0x04, 0x04};
    out.insert(out.end(), std::begin(control), std::end(control));
    put16(out, delay_cs);
    out.push_back(0);
    out.push_back(0);
    out.push_back(0x2C);
    put16(out, static_cast<unsigned>(x0));
    put16(out, static_cast<unsigned>(y0));
    put16(out, static_cast<unsigned>(w));
    put16(out, static_cast<unsigned>(h));
    // The low three bits hold the table size less one: 0x82 announces 8 entries.
    out.push_back(static_cast<std::uint8_t>(0x80 | (bits - 1)));  // a colour table of its own
    for (unsigned i = 0; i < (1u << bits); ++i) {
        const std::uint32_t c = i < colours.size() ? colours[i] : 0;
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
    // GIF allows no LZW code size below 2, even for a table of two colours.
    lzw_encode(indices, std::max(bits, 2), out);
    ++gif.frames;
}

void write_pending(GifAnimation& gif, std::uint64_t end_cs) {
    // Unsigned, so end_cs must not lie before the pending start; both callers see to that.
    const std::uint64_t delay = end_cs - gif.pending_start_cs;
    write_frame(gif, gif.pending, static_cast<unsigned>(std::min<std::uint64_t>(delay, 0xFFFF)));
}

}  // namespace

GifAnimation gif_begin(int width, int height) {
    GifAnimation gif;
    gif.width = width;
    gif.height = height;
    gif.canvas.assign(static_cast<std::size_t>(width) * height, 0);
    const char header[] = "GIF89a";
    gif.bytes.assign(header, header + 6);
    put16(gif.bytes, static_cast<unsigned>(width));
    put16(gif.bytes, static_cast<unsigned>(height));
    gif.bytes.insert(gif.bytes.end(), {0x00, 0x00, 0x00});  // no global colour table
    // Loop for ever.
    const char loop[] = "\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00";
    // The length is explicit because the block has zeros inside; 19 leaves out the literal's own
    // terminator.
    gif.bytes.insert(gif.bytes.end(), loop, loop + 19);
    return gif;
}

void gif_add_frame(GifAnimation& gif, const std::vector<std::uint32_t>& pixels, std::uint64_t start_cs) {
    if (gif.has_pending && pixels == gif.pending) return;
    // Frames shorter than 2/100 s are slowed down by browsers: such a
    // frame is replaced by the next one.
    if (gif.has_pending && start_cs >= gif.pending_start_cs + 2) write_pending(gif, start_cs);
    // A replaced frame hands its start to its successor, so no time is lost: with frames at 0, 1
    // and 5, the second picture is written with a delay of 5.
    if (!gif.has_pending || start_cs >= gif.pending_start_cs + 2) gif.pending_start_cs = start_cs;
    gif.pending = pixels;
    gif.has_pending = true;
}

bool gif_finish(GifAnimation& gif, std::uint64_t end_cs, const std::string& path) {
    if (gif.has_pending) write_pending(gif, std::max(end_cs, gif.pending_start_cs + 2));
    gif.has_pending = false;
    gif.bytes.push_back(0x3B);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(gif.bytes.data(), 1, gif.bytes.size(), file) == gif.bytes.size();
    // fclose comes first so that the file is closed even after a short write, and an error in
    // flushing counts as failure.
    return std::fclose(file) == 0 && ok;
}

}  // namespace molverik::testing
