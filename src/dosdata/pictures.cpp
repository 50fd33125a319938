// The three 320x200 RIX3 pictures that lie inside the DOS game's executables.
#include "dosdata/pictures.h"

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dosdata/pklite.h"
#include "files/data_files.h"
#include "files/report.h"

namespace molverik {

const std::uint8_t* map_picture = nullptr;
const std::uint8_t* intro_picture = nullptr;
const std::uint8_t* ride_picture = nullptr;

namespace {

// "RIX3", width 320, height 200: the only bytes of a block that are tested.
constexpr std::uint8_t rix_header[8] = {0x52, 0x49, 0x58, 0x33, 0x40, 0x01, 0xC8, 0x00};

// The images (unpacked, or the raw file) that the pictures point into; they
// are never released.
std::vector<std::uint8_t> map_image;
std::vector<std::uint8_t> intro_image;
std::vector<std::uint8_t> ride_image;
std::deque<std::vector<std::uint8_t>> other_images;  // load_picture called on its own

// A DOS executable of the game holds no more than the real-mode address
// space; a larger file cannot be one, and is not read into memory.
constexpr std::size_t executable_size_limit = pklite_output_limit;

// Loads `name` and keeps the image that holds its picture in `keep`.
const std::uint8_t* load_picture_into(const char* name, std::vector<std::uint8_t>& keep) {
    LoadError error = LoadError::none;
    std::optional<std::vector<std::uint8_t>> raw = load_data_file(name, executable_size_limit, &error);
    if (!raw) {
        // A file too large to be the game's opened fine: its content is
        // what is wrong, as with any other file that holds no picture.
        report_problem((error == LoadError::too_large ? "no picture found in " : "cannot open ") + std::string(name));
        return nullptr;
    }
    // The unpacked image first: the raw file only when that fails, so bytes
    // that happen to look like a header in the packed stream are not used.
    if (std::optional<std::vector<std::uint8_t>> image = pklite_unpack(*raw)) {
        if (const std::uint8_t* picture = find_rix_picture(*image)) {
            keep = std::move(*image);  // the heap block, and so the pointer, moves along
            return picture;
        }
    }
    if (const std::uint8_t* picture = find_rix_picture(*raw)) {
        keep = std::move(*raw);
        return picture;
    }
    report_problem("no picture found in " + std::string(name));
    return nullptr;
}

}  // namespace

const std::uint8_t* find_rix_picture(std::span<const std::uint8_t> buf) {
    if (buf.size() < rix_block_size) return nullptr;
    const std::uint8_t* const begin = buf.data();
    const std::uint8_t* const last = begin + (buf.size() - rix_block_size);  // last start with a whole block behind it
    for (const std::uint8_t* p = begin; p <= last; ++p) {
        p = static_cast<const std::uint8_t*>(std::memchr(p, rix_header[0], static_cast<std::size_t>(last - p) + 1));
        if (p == nullptr) return nullptr;
        if (std::memcmp(p, rix_header, sizeof rix_header) == 0) return p;
    }
    return nullptr;
}

const std::uint8_t* load_picture(const char* name) {
    std::vector<std::uint8_t> image;
    const std::uint8_t* picture = load_picture_into(name, image);
    if (picture != nullptr) other_images.push_back(std::move(image));
    return picture;
}

int load_pictures() {
    // All three every time, so that each missing picture gets its message.
    map_picture = load_picture_into("MOLVERIK.EXE", map_image);
    intro_picture = load_picture_into("ZOPPA_#1.EXE", intro_image);
    ride_picture = load_picture_into("ZOPPA_#2.EXE", ride_image);
    return map_picture != nullptr && intro_picture != nullptr && ride_picture != nullptr ? 1 : 0;
}

}  // namespace molverik
