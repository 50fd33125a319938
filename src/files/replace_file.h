// Replacing the whole content of one file, the part of saving that differs between systems.
#pragma once

#include <cstdint>
#include <span>

namespace molverik {

// Makes `bytes` the content of the file at `path`, which exists or is made.
// The file keeps its owner, group, mode and links, and a link is written
// through to its target. false: the file could not be written.
bool replace_file(const char* path, std::span<const std::uint8_t> bytes);

}  // namespace molverik
