// Fuzzer for the high-score line reader: any file reads as terminated lines of at most 255 bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/high_score_file.h"
#include "game/high_scores.h"

using namespace molverik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::fclose(file);
        return 0;
    }
    std::rewind(file);

    HighScoreReader reader{file, 0};
    bool after_ctrl_z = false;
    std::size_t consumed_lines = 0;
    // More lines than a short file holds: the reader must go on giving empty ones.
    const std::size_t lines = 16 + size;
    for (std::size_t i = 0; i < lines; ++i) {
        char line[high_score_line_size + 16];
        std::memset(line, 0x55, sizeof line);
        read_high_score_line(&reader, line);
        const void* end = std::memchr(line, 0, high_score_line_size);
        if (end == nullptr) std::abort();  // not terminated within 256 bytes
        const std::size_t length = static_cast<const char*>(end) - line;
        if (std::memchr(line, '\n', length) != nullptr || std::memchr(line, '\r', length) != nullptr) std::abort();
        if (std::memchr(line, 26, length) != nullptr) std::abort();
        if (line[high_score_line_size] != 0x55) std::abort();  // wrote past the buffer
        if (after_ctrl_z && length != 0) std::abort();         // Ctrl-Z ends the data for good
        if (reader.line_count != static_cast<int>(i + 1)) std::abort();
        const int next = std::fgetc(file);
        if (next == 26) after_ctrl_z = true;
        if (next != EOF) std::ungetc(next, file);
        consumed_lines += length > 0 ? 1 : 0;
    }
    if (consumed_lines > size) std::abort();
    std::fclose(file);
    return 0;
}
