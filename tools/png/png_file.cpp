// PNG files for our tools and tests: write true-colour frames, read them back.
#include "png/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace molverik::tools {

// Converts between pixels packed in 32-bit words and the separate channel bytes that the stb
// libraries read and write. The path functions, write_png and read_png, use three channels and
// ignore alpha, while the in-memory pair uses four and carries alpha in the top byte. Rows are
// handed to stb without padding, so the stride is the width times the channel count. Both readers
// fill *image only after stb has decoded the data, so a failure leaves it unchanged.
bool write_png(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

std::vector<std::uint8_t> encode_png_rgba(int width, int height, const std::uint32_t* pixels) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    // The word holds alpha on top, but PNG wants it last, so the bytes are reordered: 0x80FF0000
    // becomes FF 00 00 80.
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        rgba[i * 4 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(pixels[i]);
        rgba[i * 4 + 3] = static_cast<unsigned char>(pixels[i] >> 24);
    }
    std::vector<std::uint8_t> out;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through context. It appends, which keeps the result right however many pieces the data comes
    // in.
    auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    // Clearing on failure drops any bytes already appended, so the caller never gets part of a
    // file.
    if (stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4) == 0) out.clear();
    return out;
}

bool decode_png_rgba(const std::uint8_t* bytes, std::size_t size, PngImage* image) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb deliver four bytes per pixel whatever the file holds; channels
    // receives the file's own count, which is not needed here.
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (data == nullptr) return false;
    image->width = w;
    image->height = h;
    image->pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        // The cast must come before the shift: an unsigned char is promoted to int, and an alpha
        // of 0x80 or more shifted by 24 would reach the sign bit.
        image->pixels[i] = static_cast<std::uint32_t>(data[i * 4 + 3]) << 24 |
                           static_cast<std::uint32_t>(data[i * 4]) << 16 |
                           static_cast<std::uint32_t>(data[i * 4 + 1]) << 8 | data[i * 4 + 2];
    }
    stbi_image_free(data);
    return true;
}

bool read_png(const std::string& path, PngImage* image) {
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels drops any alpha, so the top byte of each pixel ends up 0, unlike in
    // decode_png_rgba.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (data == nullptr) return false;
    image->width = w;
    image->height = h;
    image->pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        image->pixels[i] = static_cast<std::uint32_t>(data[i * 3]) << 16 |
                           static_cast<std::uint32_t>(data[i * 3 + 1]) << 8 | data[i * 3 + 2];
    }
    // The buffer belongs to stb and is released through it, once the pixels have been copied out.
    stbi_image_free(data);
    return true;
}

}  // namespace molverik::tools
