// The high-score file "HISCORE.QRD" as the DOS game reads and writes it: its lines, its built-in stand-in, a clean table, a new table.
#include "game/high_score_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace molverik {

// Turns the high-score table from bytes into lines and back. A table is twelve lines, name and
// score by turns, so an even index is a name and an odd one a score. read_high_score_line hands
// out one line per call, keeping its place in the HighScoreReader, and takes these built-in lines
// when there is no file. It is lenient and makes something of a damaged file, while the clean
// checks accept only what format_high_score_table could have written, give or take the line ends
// and a closing Ctrl-Z.
const std::array<const char*, 12> default_high_scores = {
    "Kaahari",     "600", "Rallivelho",   "500", "Peltiseppo", "400",
    "Vauhtihirmu", "300", "Kurvimestari", "200", "Jarrutus",   "100",
};

namespace {

// One byte of the line buffer is kept for the terminating zero.
constexpr int max_line_bytes = high_score_line_size - 1;
constexpr int ctrl_z = 26;  // DOS end-of-file mark: nothing after it is data

// The new table's bytes: twelve lines of at most 255 bytes and CR LF.
std::uint8_t table_bytes[12 * (high_score_line_size + 2)];
// Where the next append writes. Nothing checks it against the buffer, so lines must keep to 255
// bytes: twelve of them with CR LF take 12 * 257 = 3084 of the 3096 bytes.
std::size_t table_size = 0;

void append_line(const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(table_bytes + table_size, text, length);
    table_size += length;
    table_bytes[table_size++] = '\r';
    table_bytes[table_size++] = '\n';
}

void append_entry(const char* name, int score) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", score);
    append_line(name);
    append_line(number);
}

// At the limit the file is left alone and its end reported. Only bytes really delivered are
// counted.
int next_byte(HighScoreReader* reader) {
    if (reader->bytes_taken >= high_score_read_limit) return EOF;
    const int c = std::fgetc(reader->file);
    if (c != EOF) ++reader->bytes_taken;
    return c;
}

// Only for a byte just read, never EOF, which was not counted. The count goes back too, so the
// byte is not counted twice when read again.
void put_back(HighScoreReader* reader, int c) {
    std::ungetc(c, reader->file);
    --reader->bytes_taken;
}

}  // namespace

std::span<const std::uint8_t> format_high_score_table(const char (&kept_lines)[10][high_score_line_size], int place,
                                                      const char* name, int score) {
    table_size = 0;
    for (int k = 1; k <= 5; ++k) {
        if (place == k) append_entry(name, score);
        append_line(kept_lines[2 * k - 2]);
        append_line(kept_lines[2 * k - 1]);
    }
    // Sixth place comes after all the kept entries, so the loop cannot insert it.
    if (place == 6) append_entry(name, score);
    return {table_bytes, table_size};
}

bool high_score_table_is_clean(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    for (int line = 0; line < 12; ++line) {
        const std::size_t start = at;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != ctrl_z) ++at;
        // Only the twelfth line may end with the file instead of a line end.
        if (at == bytes.size() && line < 11) return false;  // short
        if (at < bytes.size() && bytes[at] == ctrl_z) return false;
        const std::span<const std::uint8_t> text = bytes.subspan(start, at - start);
        if (text.size() > static_cast<std::size_t>(max_line_bytes)) return false;
        if (line % 2 == 0) {
            // A name: typed characters, no control codes.
            if (std::any_of(text.begin(), text.end(), [](std::uint8_t c) { return c < 32 || c == 127; })) return false;
        } else {
            // A score, as the game writes it: a whole number.
            const std::size_t digits_from = !text.empty() && text[0] == '-' ? 1 : 0;
            // Catches both an empty score and a lone minus sign.
            if (text.size() == digits_from ||
                !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits_from), text.end(),
                             [](std::uint8_t c) { return c >= '0' && c <= '9'; })) {
                return false;
            }
        }
        // CR, LF and CR LF each count as one line end, as they do for the reader.
        if (at < bytes.size() && bytes[at] == '\r') ++at;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    // Nothing but the DOS end-of-file mark may follow.
    return at == bytes.size() || bytes[at] == ctrl_z;
}

bool high_score_file_is_clean(std::FILE* file) {
    // One byte over the limit, so that a file that is too long shows itself by filling the buffer,
    // without being read any further.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(high_score_read_limit) + 1);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool read = std::ferror(file) == 0 && std::fseek(file, 0, SEEK_SET) == 0;
    return read && n <= static_cast<std::size_t>(high_score_read_limit) && high_score_table_is_clean({bytes.data(), n});
}

void read_high_score_line(HighScoreReader* reader, char* line) {
    line[0] = '\0';
    if (reader->file == nullptr) {
        if (reader->line_count >= 0 && reader->line_count < static_cast<int>(default_high_scores.size())) {
            std::snprintf(line, high_score_line_size, "%s",
                          default_high_scores[static_cast<std::size_t>(reader->line_count)]);
        }
        ++reader->line_count;
        return;
    }
    int length = 0;
    for (;;) {
        const int c = next_byte(reader);
        if (c == EOF || c == '\n') break;
        if (c == '\r') {
            const int next = next_byte(reader);
            // A lone CR ends a line too: in "600\rRalli" the R is put back and starts the next
            // line.
            if (next != '\n' && next != EOF) put_back(reader, next);
            break;
        }
        if (c == ctrl_z) {
            // Left in the stream, so every later line ends on it at once.
            put_back(reader, c);
            break;
        }
        // Bytes past 255 are dropped but still read, so a line of 300 loses its last 45 and the
        // next line starts where it should.
        if (length < max_line_bytes) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    ++reader->line_count;
}

}  // namespace molverik
