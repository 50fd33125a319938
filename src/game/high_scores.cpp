// The high-score table on the screen: showing it, and adding the entry of a game that entered it, one save at a time.
#include "game/high_scores.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/report.h"
#include "files/saved_files.h"
#include "game/high_score_file.h"
#include "game/random.h"
#include "pc/cp437.h"
#include "pc/input.h"
#include "pc/text_console.h"

namespace molverik {

int score = 0;

namespace {

constexpr const char* high_score_file = "hiscore.qrd";
constexpr const char* damaged_copy_file = "hiscore.qrd.bak";

char player_name[high_score_line_size];
char kept_lines[10][high_score_line_size];

// What the table held before a save that will replace it with what could be
// read of it: kept once beside it, unless an older copy is there.
void keep_damaged_table() {
    switch (keep_saved_file_copy(high_score_file, damaged_copy_file)) {
        case CopyKept::made: report_problem("hiscore.qrd is damaged; it is kept as it was in hiscore.qrd.bak"); break;
        case CopyKept::older_one_there:
            report_problem("hiscore.qrd is damaged; hiscore.qrd.bak already keeps an older table");
            break;
        case CopyKept::failed: report_problem("hiscore.qrd is damaged, and no copy of it could be kept"); break;
    }
}

}  // namespace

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
        saved = save_data_file(high_score_file, format_high_score_table(kept_lines, place, player_name, score));
    }
    if (!saved) {
        report_problem("the high score could not be saved: hiscore.qrd cannot be written");
        return;
    }
    show_high_scores();
}

}  // namespace molverik
