// The high-score table: the DOS game's "HISCORE.QRD", its built-in stand-in, showing it and adding an entry.
#include "game/high_scores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/data_files.h"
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

mode_t current_umask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The table as the DOS game wrote it: the first five old entries in their
// order, the new one at `place` (1..6).
bool write_entries(std::FILE* out, int place) {
    for (int k = 1; k <= 5; ++k) {
        if (place == k && std::fprintf(out, "%s\r\n%d\r\n", player_name, score) < 0) return false;
        if (std::fprintf(out, "%s\r\n", kept_lines[2 * k - 2]) < 0) return false;
        if (std::fprintf(out, "%s\r\n", kept_lines[2 * k - 1]) < 0) return false;
    }
    return place != 6 || std::fprintf(out, "%s\r\n%d\r\n", player_name, score) >= 0;
}

bool rewrite_in_place(const char* path, int place) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    const bool ok = write_entries(out, place);
    return std::fclose(out) == 0 && ok;
}

// The DOS game truncated the file and then wrote it, so a full disk or a
// crash in between lost the whole table. The new table goes to a file of its
// own beside the old one and replaces it only once all of it is on disk;
// on any failure the old file stays as it was.
bool replace_high_score_file(int place) {
    char path[path_capacity];
    if (!data_file_path(high_score_file, "wb", path)) return false;

    char target[PATH_MAX];
    struct stat old_file {};
    const bool exists = stat(path, &old_file) == 0;
    if (exists) {
        // A table kept elsewhere through a link is replaced where it lies.
        if (realpath(path, target) == nullptr) return false;
        // A file that fopen "wb" could not open (read-only, a directory)
        // stops the entry here, as it did in the DOS game.
        const int probe = open(target, O_WRONLY | O_CLOEXEC);
        if (probe < 0) return false;
        close(probe);
    } else {
        std::snprintf(target, sizeof target, "%s", path);
    }

    char temp[PATH_MAX + 8];
    std::snprintf(temp, sizeof temp, "%s.XXXXXX", target);
    const int fd = mkstemp(temp);
    // A table shared through a writable file in a directory the player may
    // not write to has no room for a file beside it: it is rewritten in
    // place, as the DOS game always did.
    if (fd < 0) return (errno == EACCES || errno == EPERM) && rewrite_in_place(target, place);
    std::FILE* out = fdopen(fd, "wb");
    if (out == nullptr) {
        close(fd);
        unlink(temp);
        return false;
    }
    const mode_t mode = exists ? (old_file.st_mode & 07777) : (0666 & ~current_umask());
    bool ok = fchmod(fd, mode) == 0;
    ok = ok && write_entries(out, place);
    ok = ok && std::fflush(out) == 0 && fsync(fd) == 0;
    ok = std::fclose(out) == 0 && ok;
    ok = ok && std::rename(temp, target) == 0;
    if (!ok) unlink(temp);
    return ok;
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
    HighScoreReader reader{open_data_file(high_score_file, "rb"), 0};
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

    HighScoreReader reader{open_data_file(high_score_file, "rb"), 0};
    for (char* line : kept_lines) read_high_score_line(&reader, line);
    if (reader.file != nullptr) std::fclose(reader.file);

    set_text_color(7);
    // The place is pure chance, drawn even when the file cannot be written.
    const int place = static_cast<int>(random(6)) + 1;
    if (!replace_high_score_file(place)) return;
    show_high_scores();
}

}  // namespace molverik
