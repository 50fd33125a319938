// The high-score table: the line reader, the table on screen, and the rewrite of the file with a new entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "files/saved_files.h"
#include "game/game_fixture.h"
#include "game/high_score_file.h"
#include "game/high_scores.h"
#include "game/random.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/text_console.h"

namespace molverik::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> read_lines(const std::string& bytes, int count) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return {};
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    HighScoreReader reader{file, 0};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char line[high_score_line_size];
        std::memset(line, '#', sizeof line);
        read_high_score_line(&reader, line);
        lines.emplace_back(line);
    }
    EXPECT_EQ(reader.line_count, count);
    std::fclose(file);
    return lines;
}

struct ReaderCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(HighScoreReader, LineEndsCtrlZAndLongLines) {
    const std::string long_line(300, 'x');
    const ReaderCase cases[] = {
        {"LF", "a\nb\n", {"a", "b", "", ""}},
        {"CR LF", "a\r\nb\r\n", {"a", "b", ""}},
        {"lone CR", "a\rb\rc", {"a", "b", "c", ""}},
        {"CR at the end", "a\r", {"a", "", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"Ctrl-Z sticks", std::string("a\r\n\x1a") + "b\r\nc\r\n", {"a", "", "", ""}},
        {"Ctrl-Z inside a line", std::string("ab\x1a") + "cd\n", {"ab", "", ""}},
        {"CR before Ctrl-Z", std::string("a\r\x1a"), {"a", "", ""}},
        {"empty file", "", {"", ""}},
        {"300 characters", long_line + "\r\nnext\r\n", {std::string(255, 'x'), "next", ""}},
        {"exactly 255", std::string(255, 'y') + "\nz", {std::string(255, 'y'), "z"}},
        {"code page 437 bytes", "\x84\x94\n", {"\x84\x94"}},
        // Nothing past the bound is read: the file ends there.
        {"a line up to the bound",
         std::string(high_score_read_limit - 2, 'n') + "\r\n5\r\n",
         {std::string(255, 'n'), "", ""}},
        {"a line just within it",
         std::string(high_score_read_limit - 3, 'n') + "\r\n5\r\n",
         {std::string(255, 'n'), "5", ""}},
    };
    for (const ReaderCase& c : cases) {
        EXPECT_EQ(read_lines(c.bytes, static_cast<int>(c.lines.size())), c.lines) << c.what;
    }
}

TEST(HighScoreReader, WithoutAFileTheBuiltInTableThenEmptyLines) {
    HighScoreReader reader;
    std::vector<std::string> lines;
    for (int i = 0; i < 14; ++i) {
        char line[high_score_line_size];
        std::memset(line, '#', sizeof line);
        read_high_score_line(&reader, line);
        lines.emplace_back(line);
    }
    // Formatting off: a high-score table, a name and its score side by side.
    // clang-format off
    const std::vector<std::string> expected = {"Kaahari", "600", "Rallivelho", "500", "Peltiseppo", "400",
                                               "Vauhtihirmu", "300", "Kurvimestari", "200", "Jarrutus", "100",
                                               "", ""};
    // clang-format on
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(reader.line_count, 14);
}

// The table on screen and the file, with the scripted platform beneath.
class HighScoreTable : public GameTest {
protected:
    fs::path file() const { return dir_.path() / "hiscore.qrd"; }

    std::string file_bytes(const fs::path& path) const {
        const std::vector<std::uint8_t> bytes = read_file(path);
        return std::string(bytes.begin(), bytes.end());
    }

    // Cells of a row from a 0-based column, as UTF-8, blanks at the end cut.
    static std::string cells(int row, int column, int count) {
        std::string text = screen_row(row);
        // Skip `column` characters of the UTF-8 row.
        std::size_t at = 0;
        for (int c = 0; c < column; ++c) at += utf8_length(text, at);
        std::size_t end = at;
        for (int c = 0; c < count && end < text.size(); ++c) end += utf8_length(text, end);
        std::string part = text.substr(at, end - at);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        return part;
    }
    static std::size_t utf8_length(const std::string& s, std::size_t at) {
        const auto lead = static_cast<unsigned char>(s[at]);
        return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    }
    static int attribute(int row, int column) { return text_screen[static_cast<std::size_t>(row * 80 + column)] >> 8; }

    // A seed whose next random(6) puts a new entry at `place`.
    static std::uint32_t seed_for_place(int place) {
        for (std::uint32_t seed = 1;; ++seed) {
            std::uint32_t state = seed;
            if (static_cast<int>(draw(state, 6)) + 1 == place) return seed;
        }
    }

    // Types the name, Enter and the key that closes the table.
    void enter_name(const std::string& utf8) {
        type_text(utf8);
        type_key(13);
        type_key('x');
    }
};

TEST_F(HighScoreTable, WithoutAFileTheBuiltInTableIsShown) {
    type_key('x');
    show_high_scores();
    EXPECT_EQ(cells(5, 26, 40), "Maailman parhaat invakuskit:");
    EXPECT_EQ(attribute(5, 26), 12);
    const char* names[] = {"Kaahari", "Rallivelho", "Peltiseppo", "Vauhtihirmu", "Kurvimestari", "Jarrutus"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(cells(8 + i, 26, 26), names[i]);
        EXPECT_EQ(cells(8 + i, 52, 10), std::to_string(600 - 100 * i));
        EXPECT_EQ(attribute(8 + i, 26), 9);
    }
    EXPECT_EQ(cells(14, 0, 80), "");
    EXPECT_EQ(cursor_visible, 0);
    EXPECT_EQ(key_head, key_tail) << "the key that closes the table is taken";
    EXPECT_FALSE(fs::exists(file())) << "showing the table writes nothing";
}

TEST_F(HighScoreTable, TheTableWaitsForAKeyWithTheScreenLive) {
    when_screen_shows("Maailman parhaat", [] { script_key(frame_counter + 30, 'x'); });
    const std::uint32_t start = frame_counter;
    show_high_scores();
    EXPECT_GE(frame_counter - start, 30u);
    EXPECT_LE(frame_counter - start, 32u);
}

TEST_F(HighScoreTable, ADosFileWithCrLfAndCtrlZShowsItsSixEntries) {
    dir_.write("HISCORE.QRD", std::string("Ville\r\n900\r\nM\x84kinen\r\n800 pistett\x84\r\n"
                                          "Kolmas\r\n 700\r\nNelj\x84s\r\n-5\r\nViides\r\nabc\r\n"
                                          "Pitk\x84 nimi joka jatkuu pisteiden alle asti\r\n1\r\n\x1a"
                                          "Roskaa\r\n5\r\n"));
    type_key('x');
    show_high_scores();
    EXPECT_EQ(cells(8, 26, 26), "Ville");
    EXPECT_EQ(cells(8, 52, 10), "900");
    EXPECT_EQ(cells(9, 26, 26), "Mäkinen");
    EXPECT_EQ(text_screen[9 * 80 + 27] & 0xFF, 132);
    EXPECT_EQ(cells(9, 52, 10), "800") << "trailing characters of a score line are not shown";
    EXPECT_EQ(cells(10, 52, 10), "700") << "a leading blank is accepted";
    EXPECT_EQ(cells(11, 52, 10), "-5");
    EXPECT_EQ(cells(12, 52, 10), "0") << "a line that is no number counts 0";
    // A name of more than 26 characters runs under the score.
    EXPECT_EQ(cells(13, 26, 26), "Pitkä nimi joka jatkuu pis");
    EXPECT_EQ(cells(13, 52, 28), "1eiden alle asti");
    EXPECT_FALSE(screen_shows("Roskaa")) << "nothing after Ctrl-Z is read";
}

TEST_F(HighScoreTable, AShortFileShowsEmptyNamesAndZeroes) {
    dir_.write("hiscore.qrd", "Eka\r\n123\r\nToka\r\n");
    type_key('x');
    show_high_scores();
    EXPECT_EQ(cells(8, 26, 26), "Eka");
    EXPECT_EQ(cells(8, 52, 10), "123");
    EXPECT_EQ(cells(9, 26, 26), "Toka");
    EXPECT_EQ(cells(9, 52, 10), "0");
    for (int row = 10; row <= 13; ++row) {
        EXPECT_EQ(cells(row, 26, 26), "");
        EXPECT_EQ(cells(row, 52, 10), "0");
    }
}

// The new entry lands at the drawn place: the first five old entries keep
// their order and the sixth is dropped, whatever the scores.
TEST_F(HighScoreTable, TheNewEntryGoesToTheDrawnPlace) {
    // Formatting off: a high-score table, a name and its score side by side.
    // clang-format off
    const std::vector<std::string> old_lines = {"Kaahari", "600", "Rallivelho", "500", "Peltiseppo", "400",
                                                "Vauhtihirmu", "300", "Kurvimestari", "200"};
    // clang-format on
    for (int place = 1; place <= 6; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        fs::remove(file());
        key_head = key_tail = 0;
        rand_seed = seed_for_place(place);
        score = 1199;  // the best score possible still goes where the draw says
        enter_name("Matti");
        add_high_score();

        std::vector<std::string> expected = old_lines;
        expected.insert(expected.begin() + 2 * (place - 1), {"Matti", "1199"});
        std::string expected_bytes;
        for (const std::string& line : expected) expected_bytes += line + "\r\n";
        EXPECT_EQ(file_bytes(file()), expected_bytes);
        // The table shown afterwards is the new one.
        EXPECT_EQ(cells(7 + place, 26, 26), "Matti");
        EXPECT_EQ(cells(7 + place, 52, 10), "1199");
    }
}

TEST_F(HighScoreTable, OldLinesAreWrittenBackByteForByte) {
    dir_.write("hiscore.qrd", std::string("M\x84kinen\r\n800 pistett\x84\r\nB\n2\rC\r\n3x\r\n\r\n\r\n"
                                          "E\r\n+5\r\nF\r\n6\r\n\x1a"));
    rand_seed = seed_for_place(6);
    score = 201;
    enter_name("ä");
    add_high_score();
    EXPECT_EQ(file_bytes(file()), std::string("M\x84kinen\r\n800 pistett\x84\r\nB\r\n2\r\nC\r\n3x\r\n\r\n\r\n"
                                              "E\r\n+5\r\n\x84\r\n201\r\n"));
    EXPECT_EQ(cells(13, 26, 26), "ä") << "the typed letter is stored as byte 132 and shown as itself";
}

TEST_F(HighScoreTable, AnEmptyNameIsAnEmptyLine) {
    dir_.write("hiscore.qrd", "A\r\n1\r\nB\r\n2\r\n");
    rand_seed = seed_for_place(2);
    score = 500;
    enter_name("");
    add_high_score();
    EXPECT_EQ(file_bytes(file()), "A\r\n1\r\n\r\n500\r\nB\r\n2\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(HighScoreTable, TheFileIsReplacedWhereItLiesInItsOwnCaseAndMode) {
    const fs::path upper = dir_.path() / "HISCORE.QRD";
    dir_.write("HISCORE.QRD", "A\r\n1\r\nB\r\n2\r\nC\r\n3\r\nD\r\n4\r\nE\r\n5\r\nF\r\n6\r\n");
    fs::permissions(upper, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    rand_seed = seed_for_place(1);
    score = 300;
    enter_name("N");
    add_high_score();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        if (entry.path().extension() != ".puh") names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"HISCORE.QRD"}) << "no second file and no temporary file";
    EXPECT_EQ(file_bytes(upper).substr(0, 14), "N\r\n300\r\nA\r\n1\r\n");
    EXPECT_EQ(fs::status(upper).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(HighScoreTable, ATableKeptThroughALinkIsReplacedAtItsTarget) {
    const fs::path elsewhere = dir_.path() / "var";
    fs::create_directory(elsewhere);
    dir_.write("var/scores", "A\r\n1\r\n");
    fs::create_symlink("var/scores", file());
    rand_seed = seed_for_place(1);
    score = 300;
    enter_name("N");
    add_high_score();
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_EQ(file_bytes(elsewhere / "scores").substr(0, 14), "N\r\n300\r\nA\r\n1\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
}

TEST_F(HighScoreTable, ANewFileIsCreatedUnderTheGamesOwnName) {
    const mode_t old_mask = umask(022);
    rand_seed = seed_for_place(3);
    score = 640;
    enter_name("Uusi");
    add_high_score();
    umask(old_mask);
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(file_bytes(file()),
              "Kaahari\r\n600\r\nRallivelho\r\n500\r\nUusi\r\n640\r\nPeltiseppo\r\n400\r\n"
              "Vauhtihirmu\r\n300\r\nKurvimestari\r\n200\r\n");
}

// A table shared by several players: the file is writable, its directory is
// not, so no file can be made beside it. The entry is still written.
TEST_F(HighScoreTable, AWritableFileInAReadOnlyDirectoryTakesTheEntry) {
    dir_.write("hiscore.qrd", "A\r\n1\r\n");
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    rand_seed = seed_for_place(1);
    score = 300;
    enter_name("N");
    // Permissions do not stop root: the entry is made as another user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
        add_high_score();
        _exit(screen_shows("Maailman parhaat") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(dir_.path(), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the new table is shown";
    EXPECT_EQ(file_bytes(file()), "N\r\n300\r\nA\r\n1\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// A game folder the player cannot write (a shared folder, one of another
// user): the table goes to the player's own folder, and the next game's
// table, read from there, shows the first game's entry. The folder's own
// table is the one shown until then.
TEST_F(HighScoreTable, AReadOnlyGameFolderKeepsItsTableInThePlayersFolder) {
    dir_.write("hiscore.qrd", "Vanha\r\n999\r\n");
    const TempDir player_root;
    const fs::path player_dir = player_root.path() / "molverik";
    ASSERT_EQ(chown(player_root.path().c_str(), 65534, 65534), 0);
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    score = 500;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
        set_player_saves_dir(player_dir.c_str());
        int failed = 0;
        type_key('x');
        show_high_scores();
        if (cells(8, 26, 26) != "Vanha") failed |= 1;
        for (const char* name : {"Eka", "Toka"}) {
            rand_seed = seed_for_place(1);
            enter_name(name);
            add_high_score();
            if (cells(8, 26, 26) != name) failed |= 2;
        }
        if (cells(9, 26, 26) != "Eka" || cells(10, 26, 26) != "Vanha") failed |= 4;
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(dir_.path(), fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the folder's table first, 2: a new entry shown, 4: the first entry kept";
    EXPECT_EQ(file_bytes(file()), "Vanha\r\n999\r\n") << "the game folder is left alone";
    const std::string fallback = fallback_save_dir(dir_.prefix().c_str(), player_dir.c_str());
    EXPECT_EQ(file_bytes(fs::path(fallback) / "hiscore.qrd"),
              "Toka\r\n500\r\nEka\r\n500\r\nVanha\r\n999\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

std::string twelve_lines(const char* end = "\r\n") {
    std::string table;
    for (int i = 1; i <= 6; ++i) table += "Nimi " + std::to_string(i) + end + std::to_string(700 - 100 * i) + end;
    return table;
}

// A table reads cleanly only as the game writes one: twelve lines, names
// without control codes, whole numbers for scores, nothing after but Ctrl-Z.
TEST(HighScoreTableFile, ReadsCleanOnlyAsTheGameWritesIt) {
    const std::string good = twelve_lines();
    const std::string eleven = good.substr(0, good.rfind("\r\n", good.size() - 3) + 2);
    struct Case {
        const char* what;
        std::string bytes;
        bool clean;
    };
    const Case cases[] = {
        {"CR LF", good, true},
        {"LF", twelve_lines("\n"), true},
        {"no end after the last line", good.substr(0, good.size() - 2), true},
        {"the DOS end-of-file mark after it", good + "\x1a", true},
        {"Ctrl-Z and what DOS left after it", good + "\x1aRoskaa\r\n", true},
        {"an empty name, a name in code page 437, a minus",
         std::string("\r\n1\r\nM\x84kinen\r\n-5\r\n") + good.substr(good.find("Nimi 3")), true},
        {"empty", "", false},
        {"eleven lines", eleven, false},
        {"a Ctrl-Z before the end", good.substr(0, 20) + "\x1a" + good.substr(20), false},
        {"a score with words after it", std::string("A\r\n800 pistett\x84\r\n") + good.substr(good.find("Nimi 2")),
         false},
        {"a score after a blank", "A\r\n 700\r\n" + good.substr(good.find("Nimi 2")), false},
        {"an empty score", "A\r\n\r\n" + good.substr(good.find("Nimi 2")), false},
        {"a control code in a name", "A\x01\r\n1\r\n" + good.substr(good.find("Nimi 2")), false},
        {"a thirteenth line", good + "Kuudes\r\n", false},
        {"a line of 256 bytes", std::string(256, 'n') + "\r\n1\r\n" + good.substr(good.find("Nimi 2")), false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(high_score_table_is_clean(bytes), c.clean) << c.what;
    }
}

// A damaged table is copied once, as it was, to hiscore.qrd.bak beside it
// before the save replaces it with what could be read of it, and one line
// on standard error says so; a later damaged table leaves that copy alone.
class DamagedTable : public HighScoreTable {
protected:
    fs::path backup() const { return dir_.path() / "hiscore.qrd.bak"; }

    // One new entry at the top; what the program said on standard error.
    std::string save_entry(const std::string& name) {
        key_head = key_tail = 0;
        rand_seed = seed_for_place(1);
        score = 321;
        enter_name(name);
        ::testing::internal::CaptureStderr();
        add_high_score();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(DamagedTable, IsKeptOnceBesideItAndSaidSoOnStandardError) {
    const std::string good = twelve_lines();
    const std::string damaged[] = {
        "Yksin\r\n5\r\n",                                     // cut short
        good.substr(0, 30) + "\x1a" + good.substr(30),        // a Ctrl-Z inside
        "A\r\nkolme\r\n" + good.substr(good.find("Nimi 2")),  // a score that is no number
        good + "Seitsem\x84s\r\n50\r\n",                      // an entry too many
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 12));
        fs::remove(backup());
        dir_.write("hiscore.qrd", bytes);
        EXPECT_EQ(save_entry("Uusi"), "molverik: hiscore.qrd is damaged; it is kept as it was in hiscore.qrd.bak\n");
        EXPECT_EQ(file_bytes(backup()), bytes) << "the copy is the table as it was";
        const std::string saved = file_bytes(file());
        EXPECT_EQ(saved.rfind("Uusi\r\n321\r\n", 0), 0u) << "and the entry is saved all the same";
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 12);
    }
    // Damaged again: the older copy stays as it is.
    const std::string older = file_bytes(backup());
    dir_.write("hiscore.qrd", "Taas\r\n");
    EXPECT_EQ(save_entry("Toinen"), "molverik: hiscore.qrd is damaged; hiscore.qrd.bak already keeps an older table\n");
    EXPECT_EQ(file_bytes(backup()), older);
    EXPECT_EQ(file_bytes(file()).rfind("Toinen\r\n321\r\nTaas\r\n", 0), 0u);
}

TEST_F(DamagedTable, ATableAsTheGameWritesItIsReplacedWithoutACopy) {
    for (const std::string& bytes : {twelve_lines(), twelve_lines() + "\x1a"}) {
        dir_.write("hiscore.qrd", bytes);
        EXPECT_EQ(save_entry("Uusi"), "");
        EXPECT_FALSE(fs::exists(backup()));
    }
}

// When the file cannot be written the entry is lost, the old table stays,
// and no table is shown; the place is drawn all the same.
class HighScoreFailure : public HighScoreTable {
protected:
    const std::string old_table = "Vanha\r\n999\r\nToinen\r\n888\r\n";

    void SetUp() override {
        HighScoreTable::SetUp();
        dir_.write("hiscore.qrd", old_table);
        rand_seed = 1234;
        score = 777;
        type_text("Matti");
        type_key(13);
        type_key('x');  // would close a table, were one shown
    }

    // What must hold after the failed entry, as a bit mask (0: all holds),
    // so that a child process can report it through its exit status.
    int failed_checks() const {
        int failures = 0;
        if (screen_shows("Maailman parhaat")) failures |= 1;
        if (!screen_shows("Annapa nimesi! Matti")) failures |= 2;
        if (rand_seed != 1234u * 134775813u + 1u) failures |= 4;
        return failures;
    }

    void expect_old_table_alone() const {
        EXPECT_EQ(file_bytes(file()), old_table);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().extension() != ".puh") names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"hiscore.qrd"}) << "no temporary file is left";
    }
};

TEST_F(HighScoreFailure, AReadOnlyFileInAReadOnlyDirectory) {
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Permissions do not stop root: the entry is tried as another user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(64);
        add_high_score();
        _exit(failed_checks());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(dir_.path(), fs::perms::owner_all);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit 1: table shown, 2: prompt missing, 4: place not drawn";
    expect_old_table_alone();
}

TEST_F(HighScoreFailure, ADirectoryInPlaceOfTheFile) {
    fs::remove(file());
    fs::create_directory(file());
    ::testing::internal::CaptureStderr();
    add_high_score();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "molverik: the high score could not be saved: hiscore.qrd cannot be written\n")
        << "a save that fails says so";
    EXPECT_EQ(failed_checks(), 0);
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 25);
}

TEST_F(HighScoreFailure, AWriteThatFailsHalfWay) {
    // A file size limit of 20 bytes: the first bytes of the new table reach
    // the disk, the rest fails as on a full disk.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    add_high_score();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(failed_checks(), 0);
    expect_old_table_alone();
}

}  // namespace
}  // namespace molverik::testing
