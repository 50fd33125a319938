// PNG files for our tools and tests: write true-colour frames, read them back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace molverik::tools {

// Pixels are 0x00RRGGBB, row-major. true when the file was written.
bool write_png(const std::string& path, int width, int height, const std::uint32_t* pixels);

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// Decodes PNG bytes keeping alpha: pixels are 0xAARRGGBB. false when the
// bytes are not a PNG image.
bool decode_png_rgba(const std::uint8_t* bytes, std::size_t size, PngImage* image);

// The bytes of a PNG file with an alpha channel; pixels are 0xAARRGGBB,
// row-major. Empty when encoding fails.
std::vector<std::uint8_t> encode_png_rgba(int width, int height, const std::uint32_t* pixels);

// false when the file cannot be read as an image.
bool read_png(const std::string& path, PngImage* image);

}  // namespace molverik::tools
