// Several named files in one block of bytes: how the Windows program carries the stand-in set inside itself.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace molverik {

struct BundledFile {
    std::string name;                     // a plain file name, no folders
    std::span<const std::uint8_t> bytes;  // points into the bundle or the caller's data
};

// The files one after the other, each with its name and length: what
// read_file_bundle takes apart again. Empty when a name is not a plain
// file name of 1..255 bytes.
std::vector<std::uint8_t> make_file_bundle(std::span<const BundledFile> files);

// The files of a bundle, their bytes pointing into it; nullopt when the
// bundle is cut short, has something after its last file or a name that is
// empty or holds a separator.
std::optional<std::vector<BundledFile>> read_file_bundle(std::span<const std::uint8_t> bundle);

}  // namespace molverik
