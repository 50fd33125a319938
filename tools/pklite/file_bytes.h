// Whole files in and out of memory for our commands (pack-exe, unpack-exe, make-icon).
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace molverik::tools {

// Moves whole files between disk and memory in binary mode, so no byte is translated. Reading
// gathers 64 KiB chunks until fread returns 0, then ferror tells the end of the file from an
// error; an empty file therefore yields an empty vector, not nullopt.
inline std::optional<std::vector<std::uint8_t>> read_whole_file(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

inline bool write_whole_file(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the test so that it also happens after a short write. Buffered
    // bytes may reach the disk only here, so a failing close counts as a failed write.
    return std::fclose(f) == 0 && written;
}

}  // namespace molverik::tools
