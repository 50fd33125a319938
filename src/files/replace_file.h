// Replacing the whole content of one file, the part of saving that differs between systems.
#pragma once

#include <cstdint>
#include <span>

namespace molverik {

// Makes `bytes` the content of the file at `path`, which exists or is made.
// The file keeps its owner, group, mode and links, and a link is written
// through to its target. false: the file could not be written.
bool replace_file(const char* path, std::span<const std::uint8_t> bytes);

// The most of an old file kept in memory to put back after a rewrite in
// place that fails part way: a table of any use is far smaller.
inline constexpr std::uint64_t restore_limit = std::uint64_t{1} << 20;

}  // namespace molverik
