// The high-score table: the DOS game's "HISCORE.QRD", its built-in stand-in, showing it and adding an entry.
#include "game/high_scores.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "files/saved_files.h"
#include "game/random.h"
#include "pc/cp437.h"
#include "pc/input.h"
#include "pc/text_console.h"

namespace molverik {

const std::array<const char*, 12> default_high_scores = {
    "Kaahari",     "600", "Rallivelho",   "500", "Peltiseppo", "400",
    "Vauhtihirmu", "300", "Kurvimestari", "200", "Jarrutus",   "100",
};

int score = 0;

namespace {

constexpr const char* high_score_file = "hiscore.qrd";
constexpr const char* damaged_copy_file = "hiscore.qrd.bak";
constexpr int max_line_bytes = high_score_line_size - 1;
constexpr int ctrl_z = 26;  // DOS end-of-file mark: nothing after it is data

char player_name[high_score_line_size];
char kept_lines[10][high_score_line_size];

// The new table's bytes: twelve lines of at most 255 bytes and CR LF.
std::uint8_t table_bytes[12 * (high_score_line_size + 2)];
std::size_t table_size = 0;

void append_line(const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(table_bytes + table_size, text, length);
    table_size += length;
    table_bytes[table_size++] = '\r';
    table_bytes[table_size++] = '\n';
}

void append_new_entry() {
    char number[16];
    std::snprintf(number, sizeof number, "%d", score);
    append_line(player_name);
    append_line(number);
}

// The table as the DOS game wrote it: the first five old entries in their
// order, the new one at `place` (1..6).
std::span<const std::uint8_t> format_entries(int place) {
    table_size = 0;
    for (int k = 1; k <= 5; ++k) {
        if (place == k) append_new_entry();
        append_line(kept_lines[2 * k - 2]);
        append_line(kept_lines[2 * k - 1]);
    }
    if (place == 6) append_new_entry();
    return {table_bytes, table_size};
}

int next_byte(HighScoreReader* reader) {
    if (reader->bytes_taken >= high_score_read_limit) return EOF;
    const int c = std::fgetc(reader->file);
    if (c != EOF) ++reader->bytes_taken;
    return c;
}

void put_back(HighScoreReader* reader, int c) {
    std::ungetc(c, reader->file);
    --reader->bytes_taken;
}

// What the table held before a save that will replace it with what could be
// read of it: kept once beside it, unless an older copy is there.
void keep_damaged_table() {
    switch (keep_saved_file_copy(high_score_file, damaged_copy_file)) {
        case CopyKept::made:
            std::fputs("molverik: hiscore.qrd is damaged; it is kept as it was in hiscore.qrd.bak\n", stderr);
            break;
        case CopyKept::older_one_there:
            std::fputs("molverik: hiscore.qrd is damaged; hiscore.qrd.bak already keeps an older table\n", stderr);
            break;
        case CopyKept::failed:
            std::fputs("molverik: hiscore.qrd is damaged, and no copy of it could be kept\n", stderr);
            break;
    }
}

}  // namespace

bool high_score_table_is_clean(std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    for (int line = 0; line < 12; ++line) {
        const std::size_t start = at;
        while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n' && bytes[at] != ctrl_z) ++at;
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
            if (text.size() == digits_from ||
                !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits_from), text.end(),
                             [](std::uint8_t c) { return c >= '0' && c <= '9'; })) {
                return false;
            }
        }
        if (at < bytes.size() && bytes[at] == '\r') ++at;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    // Nothing but the DOS end-of-file mark may follow.
    return at == bytes.size() || bytes[at] == ctrl_z;
}

bool high_score_file_is_clean(std::FILE* file) {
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
            if (next != '\n' && next != EOF) put_back(reader, next);
            break;
        }
        if (c == ctrl_z) {
            // Left in the stream, so every later line ends on it at once.
            put_back(reader, c);
            break;
        }
        if (length < max_line_bytes) line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    ++reader->line_count;
}

void show_high_scores() {
    set_cursor_visible(0);
    clear_screen();
    // Read whole: another program's save in progress is waited for.
    FolderLock lock = lock_saved_file(high_score_file, LockKind::shared);
    HighScoreReader reader{open_saved_file(high_score_file), 0};
    set_text_color(12);
    goto_xy(27, 6);
    write_text("Maailman parhaat invakuskit:");
    set_text_color(9);
    for (int i = 1; i <= 6; ++i) {
        char name[high_score_line_size];
        char score_line[high_score_line_size];
        read_high_score_line(&reader, name);
        read_high_score_line(&reader, score_line);
        const long value = std::strtol(score_line, nullptr, 10);
        char utf8[1024];
        cp437_to_utf8(reinterpret_cast<const std::uint8_t*>(name), utf8, sizeof utf8);
        goto_xy(27, 8 + i);
        write_text(utf8);
        goto_xy(53, 8 + i);
        write_number(value);
    }
    if (reader.file != nullptr) std::fclose(reader.file);
    lock = FolderLock();
    while (!key_pressed()) {
    }
    read_key();
}

void add_high_score() {
    set_cursor_visible(1);
    write_line("Onneksi olkoon! Olet päässyt parhaiden pelaajien joukkoon.");
    write_text("Annapa nimesi! ");
    read_line(reinterpret_cast<std::uint8_t*>(player_name), 255);
    set_cursor_visible(0);

    bool saved = false;
    {
        // From the read of the old table to its replacement no other
        // program saves into it, so that no entry is lost to another's.
        const FolderLock lock = lock_saved_file(high_score_file, LockKind::exclusive);
        HighScoreReader reader{open_saved_file(high_score_file), 0};
        if (reader.file != nullptr && !high_score_file_is_clean(reader.file)) keep_damaged_table();
        for (char* line : kept_lines) read_high_score_line(&reader, line);
        if (reader.file != nullptr) std::fclose(reader.file);

        set_text_color(7);
        // The place is pure chance, drawn even when the file cannot be written.
        const int place = static_cast<int>(random(6)) + 1;
        saved = save_data_file(high_score_file, format_entries(place));
    }
    if (!saved) {
        std::fputs("molverik: the high score could not be saved: hiscore.qrd cannot be written\n", stderr);
        return;
    }
    show_high_scores();
}

}  // namespace molverik
