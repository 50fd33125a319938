// The demo file: what the recorder writes is what the reader gives back, and what it must refuse.
#include "demo/demo_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/data_files.h"
#include "support/temp_dir.h"

namespace molverik {
namespace {

using Bytes = std::vector<std::uint8_t>;

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Every field gets a value that shows when it is lost. The encoded table comes last, so other
// tests find the options and the table length by counting back from the header's end; a new field
// in that stretch shifts those offsets.
DemoHeader sample_header() {
    DemoHeader header;
    header.program_version = "1.0";
    header.seed = 0xDEADBEEFu;
    header.sound_menu = true;
    // Eight different bytes, so that a dropped or swapped one changes the value.
    header.files_hash = 0x0123456789ABCDEFu;
    header.has_table = true;
    header.table = {'A', '\r', '\n', '5', '\r', '\n'};
    return header;
}

// The mouse sits at the last position in range, so one step further in either direction must be
// refused. The damage cases rely on this record having exactly three keys.
DemoInput keys_and_mouse() {
    DemoInput input;
    input.key_count = 3;
    // A key of zero is data: key_count, not a zero byte, says where the keys end.
    input.keys[0] = 0;
    input.keys[1] = 72;
    input.keys[2] = 'q';
    input.mouse = true;
    input.mouse_x = 639;
    input.mouse_y = 199;
    input.buttons = demo_mouse_left_down | demo_mouse_press_pending;
    input.press_frame = 0xFFFFFFFEu;
    return input;
}

// Two frames: a pump with keys and the mouse, a clock reading, a quiet pump; then the end.
Bytes sample_demo() {
    Bytes demo = encode_demo_header(sample_header());
    append(demo, encode_demo_pump(keys_and_mouse()));
    append(demo, encode_demo_ticks(0xFFFFFFFFu));
    demo.push_back(demo_tag_frame);
    // An input that brought nothing encodes as the quiet pump, a tag with no payload.
    append(demo, encode_demo_pump(DemoInput{}));
    demo.push_back(demo_tag_frame);
    demo.push_back(demo_tag_end);
    return demo;
}

TEST(DemoFile, WhatIsWrittenReadsBackRecordForRecord) {
    const Bytes demo = sample_demo();
    const DemoCheck check = check_demo(demo);
    ASSERT_EQ(check.error, "");
    EXPECT_TRUE(check.ended);
    EXPECT_EQ(check.frames, 2u);
    // For a demo that ended, the playable part includes the end tag.
    EXPECT_EQ(check.playable_end, demo.size());
    EXPECT_EQ(check.header.program_version, "1.0");
    EXPECT_EQ(check.header.seed, 0xDEADBEEFu);
    EXPECT_TRUE(check.header.sound_menu);
    EXPECT_EQ(check.header.files_hash, 0x0123456789ABCDEFu);
    EXPECT_TRUE(check.header.has_table);
    EXPECT_EQ(check.header.table, sample_header().table);

    DemoReader reader{demo, check.body, check.playable_end};
    // Peeking leaves the reader where it is, and the payload readers start after the tag, so each
    // record is peeked, skipped and then read.
    ASSERT_EQ(peek_demo_tag(reader), demo_tag_pump);
    skip_demo_tag(reader);
    DemoInput input;
    read_demo_pump(reader, input);
    const DemoInput want = keys_and_mouse();
    ASSERT_EQ(input.key_count, 3);
    EXPECT_EQ(Bytes(input.keys, input.keys + 3), Bytes(want.keys, want.keys + 3));
    EXPECT_TRUE(input.mouse);
    EXPECT_EQ(input.mouse_x, 639);
    EXPECT_EQ(input.mouse_y, 199);
    EXPECT_EQ(input.buttons, want.buttons);
    EXPECT_EQ(input.press_frame, 0xFFFFFFFEu);
    ASSERT_EQ(peek_demo_tag(reader), demo_tag_ticks);
    skip_demo_tag(reader);
    EXPECT_EQ(read_demo_ticks(reader), 0xFFFFFFFFu);
    for (const std::uint8_t tag : {demo_tag_frame, demo_tag_quiet_pump, demo_tag_frame}) {
        ASSERT_EQ(peek_demo_tag(reader), tag);
        skip_demo_tag(reader);
    }
    // The end tag has been neither peeked at nor skipped here: standing on it already counts as
    // the end.
    EXPECT_TRUE(demo_at_end(reader));
}

TEST(DemoFile, ADemoWithoutATableSaysSo) {
    // The table's bytes stay in the struct, so the flag alone must decide what reads back. A
    // header with no records after it is still a valid demo of no frames.
    DemoHeader header = sample_header();
    header.has_table = false;
    const DemoCheck check = check_demo(encode_demo_header(header));
    ASSERT_EQ(check.error, "");
    EXPECT_FALSE(check.header.has_table);
    EXPECT_EQ(check.frames, 0u);
    EXPECT_FALSE(check.ended);
}

// A demo cut anywhere, as a crash or a kill leaves it: a cut header is
// refused, a cut body plays up to the last whole frame before the cut.
TEST(DemoFile, ACutDemoPlaysUpToItsLastWholeFrame) {
    const Bytes demo = sample_demo();
    const std::size_t body = check_demo(demo).body;
    // The first frame is the full pump, five bytes of clock reading (tag and four-byte value) and
    // the one-byte frame tag.
    const std::size_t first_frame_end = body + encode_demo_pump(keys_and_mouse()).size() + 5 + 1;
    // The full size is left out, so even the longest cut has lost its end tag and must not count
    // as ended.
    for (std::size_t size = 0; size < demo.size(); ++size) {
        SCOPED_TRACE(size);
        const DemoCheck check = check_demo(std::span(demo.data(), size));
        if (size < sizeof demo_magic) {
            EXPECT_EQ(check.error, "is not a molverik demo");
            continue;
        }
        if (size < body) {
            EXPECT_EQ(check.error, "is cut short in its header");
            continue;
        }
        ASSERT_EQ(check.error, "");
        EXPECT_FALSE(check.ended);
        const std::uint32_t frames = size >= demo.size() - 1 ? 2u : size >= first_frame_end ? 1u : 0u;
        EXPECT_EQ(check.frames, frames);
        // Whole records after the last frame tag are dropped too: a cut at first_frame_end + 1
        // holds the quiet pump, yet playback stops at first_frame_end.
        EXPECT_EQ(check.playable_end, frames == 2 ? demo.size() - 1 : frames == 1 ? first_frame_end : body);
    }
}

TEST(DemoFile, DamageIsFoundWhereItIs) {
    const Bytes demo = sample_demo();
    const std::size_t body = check_demo(demo).body;
    struct Case {
        std::size_t at;
        std::uint8_t value;
        // Where the checker places the fault: the start of the mouse fields for a bad y or button,
        // not the changed byte.
        std::size_t reported;
    };
    // Offsets into the first pump: tag at 0, flags 1, key count 2, keys 3 to 5, mouse x from 6, y
    // from 8, buttons 10. x is stored low byte first, so 639 (0x027F) with 0x80 at 6 becomes 640.
    // The last case turns the final frame tag into an end tag, which leaves the real one as the
    // surplus byte.
    const Case cases[] = {
        {body, 'x', body},                        // no such record
        {body + 1, 0, body + 1},                  // a pump that brought nothing is the quiet one
        {body + 1, 7, body + 1},                  // a flag no version knows
        {body + 2, 0, body + 2},                  // no keys in a key count
        {body + 2, 64, body + 2},                 // more keys than the ring holds
        {body + 6, 0x80, body + 6},               // mouse x 640 and more
        {body + 8, 200, body + 6},                // mouse y 200
        {body + 10, 4, body + 6},                 // a button bit no version knows
        {demo.size() - 2, 'E', demo.size() - 1},  // records after the end
    };
    for (const Case& c : cases) {
        Bytes damaged = demo;
        damaged[c.at] = c.value;
        const DemoCheck check = check_demo(damaged);
        EXPECT_EQ(check.error, "is damaged at byte " + std::to_string(c.reported)) << "byte " << c.at;
    }
}

TEST(DemoFile, AnotherFormatVersionIsNamedAndAHeaderOutOfRangeIsDamage) {
    Bytes demo = sample_demo();
    demo[8] = 7;
    EXPECT_EQ(check_demo(demo).error,
              "is of demo format version 7; this program plays version 1 and needs a program that plays version 7");
    Bytes huge_table = encode_demo_header(sample_header());
    const std::size_t table_size_at = huge_table.size() - sample_header().table.size() - 4;
    // The top byte of the four-byte length: 6 becomes 0x7F000006, which must be reported as damage
    // at the length, not as a header cut short.
    huge_table[table_size_at + 3] = 0x7F;
    EXPECT_EQ(check_demo(huge_table).error, "is damaged at byte " + std::to_string(table_size_at));
    Bytes unknown_option = encode_demo_header(sample_header());
    // One options byte and the eight bytes of the files' hash precede the table length. The
    // assertion below catches a layout change before the wrong byte is altered.
    const std::size_t options_at = table_size_at - 9;
    ASSERT_EQ(unknown_option[options_at], demo_option_sound_menu);
    unknown_option[options_at] = 2;
    EXPECT_EQ(check_demo(unknown_option).error, "is damaged at byte " + std::to_string(options_at));
}

TEST(DemoFile, TheGameFilesHashTellsSetsApart) {
    testing::TempDir dir;
    set_data_dir(dir.prefix().c_str());
    EXPECT_EQ(hash_game_files(), 0u) << "no set without MOLVERIK.EXE";
    dir.write("MOLVERIK.EXE", "pictures");
    dir.write("SAVELMA.QRD", "module");
    dir.write("1.PUH", "speech");
    const std::uint64_t first = hash_game_files();
    EXPECT_NE(first, 0u);
    // The length stays the same, so only hashing the contents can tell the two apart.
    dir.write("1.PUH", "speecH");
    const std::uint64_t changed = hash_game_files();
    EXPECT_NE(changed, first);
    // The same bytes under another file's name are another set.
    dir.write("1.PUH", "speech");
    EXPECT_EQ(hash_game_files(), first);
    // The old name has to go first, so that the set differs in a file's name and not in the number
    // of files.
    std::filesystem::remove(dir.path() / "1.PUH");
    dir.write("2.PUH", "speech");
    EXPECT_NE(hash_game_files(), first);
    // The data directory is shared by the whole process, and later tests would otherwise inherit
    // this temporary one.
    set_data_dir("");
}

}  // namespace
}  // namespace molverik
