// Windows icon files whose images are PNG files, as Windows Vista and later read them.
#include "icon/ico_file.h"

namespace molverik::tools {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images) {
    if (images.empty() || images.size() > 0xFFFF) return {};
    for (const IcoImage& image : images) {
        if (image.size < 1 || image.size > 256 || image.png.empty()) return {};
    }
    // ICONDIR: reserved, type 1 (icon), count; then one 16-byte entry per
    // image, then the images. A width or height of 256 is written as 0.
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const IcoImage& image : images) {
        const auto side = static_cast<std::uint8_t>(image.size == 256 ? 0 : image.size);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // no palette
        out.push_back(0);  // reserved
        put16(out, 1);     // colour planes
        put16(out, 32);    // bits per pixel
        put32(out, static_cast<std::uint32_t>(image.png.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(image.png.size());
    }
    for (const IcoImage& image : images) out.insert(out.end(), image.png.begin(), image.png.end());
    return out;
}

}  // namespace molverik::tools
