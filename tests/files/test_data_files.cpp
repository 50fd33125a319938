// Case-insensitive lookup, opening and loading of the game's files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "files/data_files.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using testing::read_file;
using testing::ScopedCwd;
using testing::TempDir;
using testing::utf8;

std::string found(const char* prefix, const char* name) {
    char path[path_capacity];
    return find_file_ci(prefix, name, path) ? std::string(path) : std::string("<none>");
}

TEST(SetDataDir, AppendsSeparatorOnlyWhenMissing) {
    struct Case {
        const char* given;
        const char* expected;
    };
    // Null and the empty string stay empty: a separator added there would turn the working
    // directory into the root. A closing backslash counts as a separator, so no slash follows it.
    const Case cases[] = {
        {nullptr, ""},
        {"", ""},
        {"game", "game/"},
        {"game/", "game/"},
        {"C:\\GAMES\\MOLVERIK\\", "C:\\GAMES\\MOLVERIK\\"},
    };
    for (const Case& c : cases) {
        set_data_dir(c.given);
        EXPECT_STREQ(data_dir, c.expected) << (c.given ? c.given : "(null)");
    }
}

TEST(SetDataDir, CutsLongPathsAt1022CharactersBeforeTheSeparator) {
    const std::string long_dir(2000, 'x');
    set_data_dir(long_dir.c_str());
    // 1022 characters at indexes 0 to 1021, then the separator at 1022: length 1023, or 1024 bytes
    // with the terminator.
    EXPECT_EQ(std::strlen(data_dir), 1023u);
    EXPECT_EQ(data_dir[1021], 'x');
    EXPECT_EQ(data_dir[1022], '/');
}

TEST(FindFileCi, ExactNameThenAnyAsciiCase) {
    TempDir dir;
    dir.write("HISCORE.QRD", "x");
    dir.write("savelma.qrd", "x");
    const std::string p = dir.prefix();
    // The result carries the name as it is on disk, not as it was asked for; on a case-sensitive
    // system only that spelling opens.
    EXPECT_EQ(found(p.c_str(), "hiscore.qrd"), p + "HISCORE.QRD");
    EXPECT_EQ(found(p.c_str(), "HiScore.Qrd"), p + "HISCORE.QRD");
    EXPECT_EQ(found(p.c_str(), "savelma.qrd"), p + "savelma.qrd");
    EXPECT_EQ(found(p.c_str(), "SAVELMA.QRD"), p + "savelma.qrd");
    // Names must match over their whole length: one character fewer or more is another name.
    EXPECT_EQ(found(p.c_str(), "hiscore.qr"), "<none>");
    EXPECT_EQ(found(p.c_str(), "hiscore.qrdx"), "<none>");
}

TEST(FindFileCi, LettersOutsideAToZDoNotFold) {
    TempDir dir;
    dir.write("\xC3\x84.PUH", "x");  // capital A with diaeresis, in UTF-8
    const std::string p = dir.prefix();
    // The second bytes, 84 and A4, differ by hex 20, just as ASCII capitals and small letters do.
    // Folding by that bit without checking for A to Z would wrongly match them.
    EXPECT_EQ(found(p.c_str(), "\xC3\xA4.puh"), "<none>");
    // The ASCII extension still folds when the other bytes are equal.
    EXPECT_EQ(found(p.c_str(), "\xC3\x84.puh"), p + "\xC3\x84.PUH");
}

TEST(FindFileCi, NamesThatAreNotUtf8AreBytesThatDoNotFold) {
    // Only where names are bytes: Windows' names are UTF-16.
    if (!std::is_same_v<std::filesystem::path::value_type, char>) GTEST_SKIP();
    TempDir dir;
    dir.write("\xC4.PUH", "x");  // Latin-1 capital A with diaeresis
    const std::string p = dir.prefix();
    // C4 and E4 are also hex 20 apart, here as single bytes that form no valid UTF-8.
    EXPECT_EQ(found(p.c_str(), "\xE4.puh"), "<none>");
    EXPECT_EQ(found(p.c_str(), "\xC4.puh"), p + "\xC4.PUH");
}

// A player's game folder may be named in any language and hold spaces; the
// program keeps its paths in UTF-8 all the way to the system.
TEST(FindFileCi, FolderNamedWithUmlautsAndSpaces) {
    TempDir dir;
    const std::vector<std::uint8_t> music = {'M', '.', 'K', '.'};
    dir.write("P\xC3\xA4ivi\xC3\xA4n peli/savelma.qrd", music);
    const std::string game = dir.prefix() + "P\xC3\xA4ivi\xC3\xA4n peli/";
    EXPECT_EQ(found(game.c_str(), "SAVELMA.QRD"), game + "savelma.qrd");
    set_data_dir(game.c_str());
    // The bound is the exact size of the file, which is still allowed.
    const auto loaded = load_data_file("SAVELMA.QRD", music.size());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, music);
    std::FILE* f = open_data_file("hiscore.qrd", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Goes through utf8_path because a path built from a plain narrow string is not taken as UTF-8
    // on Windows.
    EXPECT_TRUE(std::filesystem::exists(testing::utf8_path(game + "hiscore.qrd")));
}

// None of the three spellings is the one asked for, so the exact match cannot decide. Where the
// file system ignores case they are one file, and the test still holds.
TEST(FindFileCi, WithoutExactMatchTheFirstEntryInDirectoryOrderWins) {
    TempDir dir;
    dir.write("Hiscore.Qrd", "a");
    dir.write("HISCORE.QRD", "b");
    dir.write("hIsCoRe.qRd", "c");
    // The system's own order, as its directory listing gives it.
    std::string first;
    // The order of a directory listing is unspecified, so the expected name is worked out at run
    // time.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = utf8(entry.path().filename());
        // 11 is the length of "hiscore.qrd". The cast is needed because toupper is undefined for
        // negative char values.
        if (name.size() == 11 && std::toupper(static_cast<unsigned char>(name[0])) == 'H') {
            first = name;
            break;
        }
    }
    const std::string p = dir.prefix();
    EXPECT_EQ(found(p.c_str(), "hiscore.qrd"), p + first);
}

TEST(FindFileCi, EmptyPrefixLooksInTheWorkingDirectory) {
    TempDir dir;
    dir.write("MOLVERIK.EXE", "x");
    // Declared after dir, so it is destroyed before dir is.
    ScopedCwd cwd(dir.path());
    // With an empty prefix the result is the bare name, with no "./" before it.
    EXPECT_EQ(found("", "molverik.exe"), "MOLVERIK.EXE");
    EXPECT_EQ(found("", "MOLVERIK.EXE"), "MOLVERIK.EXE");
}

TEST(FindFileCi, MissingDirectoryIsNotFound) {
    EXPECT_EQ(found("/nonexistent-molverik-dir/", "MOLVERIK.EXE"), "<none>");
}

TEST(OpenDataFile, WriteReplacesTheFileInItsOwnCase) {
    TempDir dir;
    dir.write("HISCORE.QRD", "old");
    set_data_dir(dir.prefix().c_str());
    std::FILE* f = open_data_file("hiscore.qrd", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    // Closing flushes the buffered text; read before that, the file could still lack it.
    std::fclose(f);
    EXPECT_EQ(read_file(dir.path() / "HISCORE.QRD"), std::vector<std::uint8_t>({'n', 'e', 'w'}));
    // A second file in the asked spelling would leave two tables, and a later lookup by exact name
    // would pass over the player's own.
    EXPECT_EQ(testing::entry_names(dir.path()), std::vector<std::string>({"HISCORE.QRD"}));
}

TEST(OpenDataFile, WriteCreatesTheNameAsTheGameSpellsIt) {
    TempDir dir;
    set_data_dir(dir.prefix().c_str());
    std::FILE* f = open_data_file("hiscore.qrd", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // With no file to match, the asked spelling becomes the name on disk.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "hiscore.qrd"));
}

TEST(OpenDataFile, MissingFileForReadingIsNullAndCreatesNothing) {
    TempDir dir;
    set_data_dir(dir.prefix().c_str());
    EXPECT_EQ(open_data_file("1.puh", "rb"), nullptr);
    EXPECT_FALSE(load_data_file("1.puh", 100).has_value());
    // Neither the failed open nor the failed load may leave a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(LoadDataFile, LoadsWholeFilesIncludingEmptyOnes) {
    TempDir dir;
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    dir.write("ZOPPA_#1.EXE", bytes);
    dir.write("EMPTY.PUH", "");
    set_data_dir(dir.prefix().c_str());
    auto loaded = load_data_file("zoppa_#1.exe", bytes.size());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, bytes);
    LoadError error = LoadError::none;
    // The bound is inclusive: 70000 loads the file above, 69999 refuses it.
    EXPECT_FALSE(load_data_file("zoppa_#1.exe", bytes.size() - 1, &error).has_value()) << "one byte over the bound";
    EXPECT_EQ(error, LoadError::too_large) << "it opened: its size is what is wrong";
    EXPECT_FALSE(load_data_file("zoppa_#2.exe", bytes.size(), &error).has_value());
    EXPECT_EQ(error, LoadError::unreadable);
    // A bound of 0 admits a file of 0 bytes. The success also overwrites the error left by the
    // call before.
    auto empty = load_data_file("empty.puh", 0, &error);
    EXPECT_EQ(error, LoadError::none);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

// On some systems fopen opens a directory for reading and only the read fails, so a successful
// open does not prove there is a file.
TEST(LoadDataFile, ADirectoryIsNotAFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "SAVELMA.QRD");
    set_data_dir(dir.prefix().c_str());
    // The bound of 1048576 bytes is generous, so that size is not the likely reason for the
    // failure.
    EXPECT_FALSE(load_data_file("savelma.qrd", 1 << 20).has_value());
}

}  // namespace
}  // namespace molverik
