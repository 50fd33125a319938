// The high-score table: the DOS game's "HISCORE.QRD", its built-in stand-in, showing it and adding an entry.
#include "game/high_scores.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "files/saved_files.h"
#include "game/random.h"
#include "pc/cp437.h"
#include "pc/input.h"
#include "pc/text_console.h"

namespace molverik {

const std::array<const char*, 12> default_high_scores = {
    "Kaahari",      "600", "Rallivelho", "500", "Peltiseppo", "400",
    "Vauhtihirmu",  "300", "Kurvimestari", "200", "Jarrutus", "100",
};

int score = 0;

namespace {

constexpr const char* high_score_file = "hiscore.qrd";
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

}  // namespace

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
        const int c = std::fgetc(reader->file);
        if (c == EOF || c == '\n') break;
        if (c == '\r') {
            const int next = std::fgetc(reader->file);
            if (next != '\n' && next != EOF) std::ungetc(next, reader->file);
            break;
        }
        if (c == ctrl_z) {
            // Left in the stream, so every later line ends on it at once.
            std::ungetc(c, reader->file);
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

    HighScoreReader reader{open_saved_file(high_score_file), 0};
    for (char* line : kept_lines) read_high_score_line(&reader, line);
    if (reader.file != nullptr) std::fclose(reader.file);

    set_text_color(7);
    // The place is pure chance, drawn even when the file cannot be written.
    const int place = static_cast<int>(random(6)) + 1;
    if (!save_data_file(high_score_file, format_entries(place))) return;
    show_high_scores();
}

}  // namespace molverik
