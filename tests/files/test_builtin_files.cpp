// The game files the program carries inside itself: the bundle they travel in, and reading them in place of a folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/data_files.h"
#include "files/file_bundle.h"

namespace molverik {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

struct Named {
    std::string name;
    Bytes bytes;
};

// Gives an empty result when make_file_bundle refuses a name, which is what the refusal test below
// checks for. An empty list of files is no refusal: its result still reads back as a bundle.
Bytes bundle_of(const std::vector<Named>& named) {
    std::vector<BundledFile> files;
    for (const Named& n : named) files.push_back({n.name, n.bytes});
    return make_file_bundle(files);
}

TEST(FileBundle, GivesBackEachFileByteForByte) {
    Bytes large(70000);
    // The cast keeps the low 8 bits: i = 8 gives 255, i = 9 gives 286 - 256 = 30. With 70000
    // bytes, the size does not fit in 16 bits either.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31 + 7);
    // The file of no bytes stands between others, so a reader that loses its place there garbles
    // the names and bytes after it. The last name has 255 characters, the longest accepted: 256
    // are refused below.
    const std::vector<Named> named = {
        {"MOLVERIK.EXE", large}, {"EMPTY.PUH", {}}, {"ZOPPA_#1.EXE", bytes_of("zoppa")}, {std::string(255, 'n'), {0}}};
    const Bytes bundle = bundle_of(named);
    const auto files = read_file_bundle(bundle);
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        EXPECT_EQ((*files)[i].name, named[i].name);
        EXPECT_EQ(Bytes((*files)[i].bytes.begin(), (*files)[i].bytes.end()), named[i].bytes) << named[i].name;
    }
    EXPECT_TRUE(read_file_bundle(bundle_of({})).has_value()) << "an empty bundle is a bundle";
}

TEST(FileBundle, WhatIsNotAWholeBundleIsRefused) {
    const Bytes good = bundle_of({{"A.PUH", bytes_of("abc")}, {"B.PUH", bytes_of("de")}});
    // Every cut, from nothing to one byte short.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // A cut bundle must fail as a whole, even where the first file is still complete.
        EXPECT_FALSE(read_file_bundle(std::span(good).first(n)).has_value()) << n << " bytes";
    }
    Bytes longer = good;
    longer.push_back(0);
    EXPECT_FALSE(read_file_bundle(longer).has_value()) << "a byte after the last file";
    Bytes other = good;
    // Flips one bit and keeps the length, so only the content can be the reason for refusal.
    other[0] ^= 1;
    EXPECT_FALSE(read_file_bundle(other).has_value()) << "not our mark";
    // Names that would leave the folder, or are none, are not made either.
    for (const char* name : {"", "..", "a/b", "a\\b", "c:x"}) {
        EXPECT_TRUE(bundle_of({{name, {}}}).empty()) << name;
    }
    EXPECT_TRUE(bundle_of({{std::string(256, 'n'), {}}}).empty());
}

class BuiltinGame : public ::testing::Test {
protected:
    // The data folder is shared by the whole process, so it is reset for the next test.
    void TearDown() override { set_data_dir(nullptr); }
};

TEST_F(BuiltinGame, ItsFilesAreReadInAnyLetterCase) {
    Bytes sample(1000);
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<std::uint8_t>(i);
    const Bytes bundle = bundle_of(
        {{"MOLVERIK.EXE", bytes_of("exe")}, {"SAVELMA.QRD", bytes_of("module")}, {"3.PUH", sample}, {"empty.puh", {}}});
    // A folder is set first so that the empty data_dir below proves that use_builtin_game cleared
    // it.
    set_data_dir("elsewhere");
    ASSERT_TRUE(use_builtin_game(bundle));
    EXPECT_STREQ(data_dir, "") << "no folder is named for it";

    // Starts as a failure, so that the none below must have been written by the successful load.
    LoadError error = LoadError::unreadable;
    EXPECT_EQ(load_data_file("molverik.exe", 100, &error), bytes_of("exe"));
    EXPECT_EQ(error, LoadError::none);
    EXPECT_EQ(load_data_file("SaVeLmA.qRd", 100), bytes_of("module"));
    // The module has 6 bytes; a bound of 5 refuses it instead of cutting it short.
    EXPECT_FALSE(load_data_file("savelma.qrd", 5, &error).has_value());
    EXPECT_EQ(error, LoadError::too_large);
    EXPECT_FALSE(load_data_file("zoppa_#1.exe", 100, &error).has_value());
    EXPECT_EQ(error, LoadError::unreadable);

    // The start of a file, or all of a shorter one.
    Bytes buffer(600, 0xEE);
    // The count is the smaller of buffer and file: 600 of 1000 bytes here, 1000 into the buffer of
    // 2000 below.
    EXPECT_EQ(read_data_file("3.puh", buffer), std::optional<std::size_t>(600));
    EXPECT_EQ(buffer, Bytes(sample.begin(), sample.begin() + 600));
    Bytes large(2000, 0xEE);
    EXPECT_EQ(read_data_file("3.PUH", large), std::optional<std::size_t>(1000));
    EXPECT_EQ(Bytes(large.begin(), large.begin() + 1000), sample);
    // Zero bytes read is a success, unlike the empty optional for a missing file.
    EXPECT_EQ(read_data_file("EMPTY.PUH", buffer), std::optional<std::size_t>(0));
    EXPECT_FALSE(read_data_file("4.puh", buffer).has_value());
}

TEST_F(BuiltinGame, ABundleWithoutTheGameIsNotPlayed) {
    set_data_dir("game/");
    // Either file alone is not enough: the bundle must hold both the executable and the module.
    EXPECT_FALSE(use_builtin_game(bundle_of({{"MOLVERIK.EXE", bytes_of("exe")}})));
    EXPECT_FALSE(use_builtin_game(bundle_of({{"SAVELMA.QRD", bytes_of("module")}})));
    EXPECT_FALSE(use_builtin_game({}));
    EXPECT_STREQ(data_dir, "game/") << "nothing changed";
}

}  // namespace
}  // namespace molverik
