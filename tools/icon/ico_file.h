// Windows icon files whose images are PNG files, as Windows Vista and later read them.
#pragma once

#include <cstdint>
#include <vector>

namespace molverik::tools {

struct IcoImage {
    int size = 0;                   // width and height in pixels, 1..256
    std::vector<std::uint8_t> png;  // the image as a whole PNG file
};

// The bytes of an .ico file holding the images in the order given. Empty when
// there is no image, more than 65535, or a size outside 1..256.
std::vector<std::uint8_t> ico_file(const std::vector<IcoImage>& images);

}  // namespace molverik::tools
