// Player of the game's four-channel MOD music module.
#include "sound/mod_player.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

#include "files/data_files.h"
#include "sound/audio_device.h"
#include "sound/voice.h"

namespace molverik {

// ProTracker's periods of C-1 .. B-3, one row per finetune 0, 1 .. 7, -8 .. -1.
// Formatting off: a table, one row per finetune, an octave to a line.
// clang-format off
const std::array<std::array<std::uint16_t, 36>, 16> period_table = {{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
     428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
     214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
    {850, 802, 757, 715, 674, 637, 601, 567, 535, 505, 477, 450,
     425, 401, 379, 357, 337, 318, 300, 284, 268, 253, 239, 225,
     213, 201, 189, 179, 169, 159, 150, 142, 134, 126, 119, 113},
    {844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474, 447,
     422, 398, 376, 355, 335, 316, 298, 282, 266, 251, 237, 224,
     211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118, 112},
    {838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470, 444,
     419, 395, 373, 352, 332, 314, 296, 280, 264, 249, 235, 222,
     209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118, 111},
    {832, 785, 741, 699, 660, 623, 588, 555, 524, 495, 467, 441,
     416, 392, 370, 350, 330, 312, 294, 278, 262, 247, 233, 220,
     208, 196, 185, 175, 165, 156, 147, 139, 131, 124, 117, 110},
    {826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463, 437,
     413, 390, 368, 347, 328, 309, 292, 276, 260, 245, 232, 219,
     206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116, 109},
    {820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460, 434,
     410, 387, 365, 345, 325, 307, 290, 274, 258, 244, 230, 217,
     205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115, 109},
    {814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457, 431,
     407, 384, 363, 342, 323, 305, 288, 272, 256, 242, 228, 216,
     204, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114, 108},
    {907, 856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480,
     453, 428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240,
     226, 214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120},
    {900, 850, 802, 757, 715, 675, 636, 601, 567, 535, 505, 477,
     450, 425, 401, 379, 357, 337, 318, 300, 284, 268, 253, 238,
     225, 212, 200, 189, 179, 169, 159, 150, 142, 134, 126, 119},
    {894, 844, 796, 752, 709, 670, 632, 597, 563, 532, 502, 474,
     447, 422, 398, 376, 355, 335, 316, 298, 282, 266, 251, 237,
     223, 211, 199, 188, 177, 167, 158, 149, 141, 133, 125, 118},
    {887, 838, 791, 746, 704, 665, 628, 592, 559, 528, 498, 470,
     444, 419, 395, 373, 352, 332, 314, 296, 280, 264, 249, 235,
     222, 209, 198, 187, 176, 166, 157, 148, 140, 132, 125, 118},
    {881, 832, 785, 741, 699, 660, 623, 588, 555, 524, 494, 467,
     441, 416, 392, 370, 350, 330, 312, 294, 278, 262, 247, 233,
     220, 208, 196, 185, 175, 165, 156, 147, 139, 131, 123, 117},
    {875, 826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463,
     437, 413, 390, 368, 347, 328, 309, 292, 276, 260, 245, 232,
     219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116},
    {868, 820, 774, 730, 689, 651, 614, 580, 547, 516, 487, 460,
     434, 410, 387, 365, 345, 325, 307, 290, 274, 258, 244, 230,
     217, 205, 193, 183, 172, 163, 154, 145, 137, 129, 122, 115},
    {862, 814, 768, 725, 684, 646, 610, 575, 543, 513, 484, 457,
     431, 407, 384, 363, 342, 323, 305, 288, 272, 256, 242, 228,
     216, 203, 192, 181, 171, 161, 152, 144, 136, 128, 121, 114},
}};
// clang-format on

// Half a sine wave; the sign comes from bit 5 of the position.
const std::array<std::uint8_t, 32> vibrato_table = {
    0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24,
};

std::vector<std::uint8_t> module_data;
std::array<ModSample, 32> mod_samples{};
std::array<ModChannel, 4> mod_channels{};
int song_length = 0;
int pattern_count = 0;
int order_pos = 0;
int pattern_row = 0;
int tick_counter = 0;
int speed = 6;
int pattern_delay = 0;
int jump_mode = 0;
int jump_row = 0;

namespace {

constexpr std::size_t song_length_offset = 950;
constexpr std::size_t order_table_offset = 952;
constexpr std::size_t signature_offset = 1080;
constexpr std::size_t pattern_data_offset = 1084;
constexpr std::size_t pattern_bytes = 1024;
constexpr int min_period = 113;  // B-3, the highest note a slide reaches
constexpr int max_period = 856;  // C-1, the lowest

// Set when the row end repeats a row for a pattern delay, cleared when the
// song moves on; the repeated row's EEy then leaves the count running, so a
// row with EEx plays x + 1 times in all.
bool row_repeated = false;

std::uint16_t read_word(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((bytes[offset] << 8) | bytes[offset + 1]);
}

bool known_signature(const std::vector<std::uint8_t>& bytes) {
    static constexpr const char* signatures[] = {"M.K.", "M!K!", "FLT4", "4CHN"};
    return std::any_of(std::begin(signatures), std::end(signatures),
                       [&](const char* sig) { return std::memcmp(bytes.data() + signature_offset, sig, 4) == 0; });
}

Voice& voice_of(int c) { return music_voice[static_cast<std::size_t>(c)]; }
ModChannel& channel_of(int c) { return mod_channels[static_cast<std::size_t>(c)]; }

// The finetune-0 row from C-1 down: the first note at or above the period's
// pitch; B-3 for anything higher.
int note_index(int period) {
    for (int i = 0; i < 36; ++i) {
        if (period >= period_table[0][static_cast<std::size_t>(i)]) return i;
    }
    return 35;
}

int finetuned_period(int finetune, int index) {
    return period_table[static_cast<std::size_t>(finetune)][static_cast<std::size_t>(std::min(index, 35))];
}

void set_voice_period(int c, int period) { voice_of(c).step = step_for_period(period); }

void apply_volume(int c, int vol) { voice_of(c).volume = vol * channel_volume[static_cast<std::size_t>(c)] >> 8; }

// Samples of three bytes or fewer never sound: the voice would end before
// its first byte.
void note_trigger(int c, int period, std::uint32_t start) {
    Voice& v = voice_of(c);
    const int s = channel_of(c).sample;
    const ModSample& sample = mod_samples[static_cast<std::size_t>(s)];
    if (s == 0 || sample.length <= 3) {
        v.active = 0;
        return;
    }
    v.data = reinterpret_cast<const std::int8_t*>(module_data.data()) + sample.data_offset;
    v.length = sample.length;
    v.end = sample.length - 3;
    v.pos = start;
    v.loop_start = sample.loop_start;
    v.loop_end = sample.loop_start + sample.loop_length - 3;
    v.looping = sample.loop_length > 7 ? 1 : 0;
    v.frac = 0;
    v.step = step_for_period(period);
    v.active = 1;
}

void vibrato(int c) {
    ModChannel& ch = channel_of(c);
    int d = (vibrato_table[static_cast<std::size_t>(ch.vibrato_pos & 31)] * ch.vibrato_depth) >> 7;
    if (ch.vibrato_pos & 32) d = -d;
    set_voice_period(c, ch.period + d);
    ch.vibrato_pos = (ch.vibrato_pos + ch.vibrato_speed) & 63;
}

// The target stays after it is reached, so a later 3xx or 5xy without a note
// glides back to it.
void tone_portamento(int c) {
    ModChannel& ch = channel_of(c);
    if (ch.porta_target == 0) return;
    if (ch.porta_target > ch.period) {
        ch.period = std::min(ch.period + ch.porta_speed, ch.porta_target);
    } else if (ch.porta_target < ch.period) {
        ch.period = std::max(ch.period - ch.porta_speed, ch.porta_target);
    }
    set_voice_period(c, ch.period);
}

void volume_slide(int c) {
    ModChannel& ch = channel_of(c);
    const int x = ch.param >> 4;
    const int y = ch.param & 15;
    const int v = x != 0 ? ch.volume + x : ch.volume - y;
    ch.volume = std::clamp(v, 0, 64);
    apply_volume(c, ch.volume);
}

// The channel's own volume stays; only the voice hears the wobble.
void tremolo(int c) {
    ModChannel& ch = channel_of(c);
    int d = (vibrato_table[static_cast<std::size_t>(ch.tremolo_pos & 31)] * ch.tremolo_depth) >> 6;
    if (ch.tremolo_pos & 32) d = -d;
    apply_volume(c, std::clamp(ch.volume + d, 0, 64));
    ch.tremolo_pos = (ch.tremolo_pos + ch.tremolo_speed) & 63;
}

void arpeggio(int c) {
    ModChannel& ch = channel_of(c);
    const int i = note_index(ch.period);
    int p = ch.period;
    switch (tick_counter % 3) {
        case 1: p = finetuned_period(ch.finetune, i + (ch.param >> 4)); break;
        case 2: p = finetuned_period(ch.finetune, i + (ch.param & 15)); break;
        default: break;
    }
    set_voice_period(c, p);
}

// Up slides stop at B-3 and down slides at C-1; each clamps only its own side,
// so a note written off the table keeps its pitch on the other.
void slide_up(int c, int amount) {
    ModChannel& ch = channel_of(c);
    ch.period -= amount;
    if (ch.period < min_period) ch.period = min_period;
    set_voice_period(c, ch.period);
}

void slide_down(int c, int amount) {
    ModChannel& ch = channel_of(c);
    ch.period += amount;
    if (ch.period > max_period) ch.period = max_period;
    set_voice_period(c, ch.period);
}

void cut_note(int c) {
    channel_of(c).volume = 0;
    voice_of(c).volume = 0;
}

void pattern_loop(int c, int y) {
    ModChannel& ch = channel_of(c);
    if (y == 0) {
        ch.loop_row = pattern_row;
        return;
    }
    bool jump = false;
    if (ch.loop_count == 0) {
        ch.loop_count = y;
        jump = true;
    } else {
        --ch.loop_count;
        jump = ch.loop_count != 0;
    }
    if (jump) {
        jump_mode = 2;
        jump_row = ch.loop_row;
    }
}

void extended_row_effect(int c) {
    ModChannel& ch = channel_of(c);
    const int y = ch.param & 15;
    switch (ch.param >> 4) {
        case 0x1: slide_up(c, y); break;
        case 0x2: slide_down(c, y); break;
        case 0x5: ch.finetune = y; break;
        case 0x6: pattern_loop(c, y); break;
        case 0xA:
            ch.volume = std::min(ch.volume + y, 64);
            apply_volume(c, ch.volume);
            break;
        case 0xB:
            ch.volume = std::max(ch.volume - y, 0);
            apply_volume(c, ch.volume);
            break;
        case 0xC:
            if (y == 0) cut_note(c);
            break;
        case 0xE:
            if (!row_repeated) pattern_delay = y;
            break;
        default: break;  // E0, E3, E4, E7, E8, E9, ED act on ticks or not at all; EF does nothing
    }
}

void extended_tick_effect(int c) {
    ModChannel& ch = channel_of(c);
    const int y = ch.param & 15;
    switch (ch.param >> 4) {
        case 0x9:
            if (y != 0 && tick_counter % y == 0) note_trigger(c, ch.period, 0);
            break;
        case 0xC:
            if (tick_counter == y) cut_note(c);
            break;
        case 0xD:
            if (tick_counter == y && ch.delayed_period != 0) {
                ch.period = ch.delayed_period;
                note_trigger(c, ch.delayed_period, 0);
                ch.delayed_period = 0;
            }
            break;
        default: break;
    }
}

void row_effect(int c) {
    ModChannel& ch = channel_of(c);
    const int x = ch.param >> 4;
    const int y = ch.param & 15;
    switch (ch.effect) {
        case 0x3:
            if (ch.param != 0) ch.porta_speed = ch.param;
            break;
        case 0x4:
            if (x != 0) ch.vibrato_speed = x;
            if (y != 0) ch.vibrato_depth = y;
            break;
        case 0x7:
            if (x != 0) ch.tremolo_speed = x;
            if (y != 0) ch.tremolo_depth = y;
            break;
        case 0xB:
            // The row end adds one; B00 thus leaves -1 here until then.
            order_pos = ch.param - 1;
            jump_row = 0;
            jump_mode = 1;
            break;
        case 0xC:
            ch.volume = std::min(ch.param, 64);
            apply_volume(c, ch.volume);
            break;
        case 0xD:
            jump_mode = 1;
            jump_row = 10 * x + y;
            if (jump_row >= 64) jump_row = 0;
            break;
        case 0xE: extended_row_effect(c); break;
        case 0xF:
            if (ch.param >= 1 && ch.param <= 31) {
                speed = ch.param;
            } else if (ch.param >= 32) {
                // Beats per minute as ticks per second of (2 * bpm) / 5 + 1:
                // 125 gives 51 ticks, not 50, as the DOS player counted.
                samples_per_tick = output_rate / ((2 * ch.param) / 5 + 1);
            }
            break;
        default: break;  // 0, 1, 2, 5, 6, 8, 9, A act on ticks or through the note
    }
}

void tick_effect(int c) {
    ModChannel& ch = channel_of(c);
    switch (ch.effect) {
        case 0x0:
            if (ch.param != 0) arpeggio(c);
            break;
        case 0x1: slide_up(c, ch.param); break;
        case 0x2: slide_down(c, ch.param); break;
        case 0x3: tone_portamento(c); break;
        case 0x4: vibrato(c); break;
        case 0x5:
            tone_portamento(c);
            volume_slide(c);
            break;
        case 0x6:
            vibrato(c);
            volume_slide(c);
            break;
        case 0x7: tremolo(c); break;
        case 0xA: volume_slide(c); break;
        case 0xE: extended_tick_effect(c); break;
        default: break;
    }
}

struct Cell {
    int sample = 0;
    int period = 0;
    int effect = 0;
    int param = 0;
};

// A file may pass the loader's checks and still end inside its patterns:
// cells not wholly inside the file play as empty cells, so nothing is ever
// read past the module's end.
Cell read_cell(int pattern, int row, int c) {
    const std::size_t offset = pattern_data_offset + pattern_bytes * static_cast<std::size_t>(pattern) +
                               16 * static_cast<std::size_t>(row) + 4 * static_cast<std::size_t>(c);
    if (offset + 4 > module_data.size()) return {};
    const std::uint8_t* b = module_data.data() + offset;
    return {(b[0] & 0xF0) | (b[2] >> 4), ((b[0] & 0x0F) << 8) | b[1], b[2] & 0x0F, b[3]};
}

void play_row() {
    if (order_pos >= song_length) order_pos = 0;
    // B00 under a pattern delay leaves order_pos at -1 for the repetitions;
    // they play order position 0 rather than the byte before the order
    // table. The row end still goes on from -1 + 1 = 0.
    const int position = std::max(order_pos, 0);
    int pattern = module_data[order_table_offset + static_cast<std::size_t>(position)];
    if (pattern >= pattern_count) pattern = 0;

    for (int c = 0; c < 4; ++c) {
        ModChannel& ch = channel_of(c);
        const Cell cell = read_cell(pattern, pattern_row, c);
        ch.effect = cell.effect;
        ch.param = cell.param;
        if (cell.sample >= 1 && cell.sample <= 31) {
            const ModSample& s = mod_samples[static_cast<std::size_t>(cell.sample)];
            ch.sample = cell.sample;
            ch.finetune = s.finetune;
            ch.volume = s.volume;
            apply_volume(c, ch.volume);
        }
        if (cell.period != 0) {
            int p = cell.period;
            // With finetune 0 the period plays as written, even off the table.
            if (ch.finetune != 0) p = finetuned_period(ch.finetune, note_index(p));
            if (cell.effect == 0x3 || cell.effect == 0x5) {
                ch.porta_target = p;
            } else if (cell.effect == 0xE && (cell.param >> 4) == 0xD && (cell.param & 15) != 0) {
                ch.delayed_period = p;
            } else {
                ch.period = p;
                ch.vibrato_pos = 0;
                ch.tremolo_pos = 0;
                std::uint32_t start = 0;
                if (cell.effect == 0x9) {
                    if (cell.param != 0) ch.last_offset = cell.param;
                    start = static_cast<std::uint32_t>(ch.last_offset) * 256;
                }
                note_trigger(c, p, start);
            }
        }
        row_effect(c);
    }
}

void end_row() {
    tick_counter = 0;
    if (pattern_delay > 0) {
        --pattern_delay;
        row_repeated = true;
        return;
    }
    row_repeated = false;
    if (jump_mode == 2) {
        jump_mode = 0;
        pattern_row = jump_row;
        return;
    }
    ++pattern_row;
    if (jump_mode == 1 || pattern_row > 63) {
        pattern_row = jump_mode == 1 ? jump_row : 0;
        jump_mode = 0;
        jump_row = 0;
        order_pos = (order_pos + 1) & 127;
        if (order_pos >= song_length) order_pos = 0;
    }
}

}  // namespace

bool module_loaded() { return !module_data.empty(); }

int mod_load(const char* name) {
    LoadError error = LoadError::none;
    std::optional<std::vector<std::uint8_t>> bytes = load_data_file(name, module_size_limit, &error);
    // Larger than any module can address: read fine, but not a usable module.
    if (!bytes) return error == LoadError::too_large ? 2 : 1;
    return mod_load_bytes(std::move(*bytes));
}

int mod_load_bytes(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < pattern_data_offset || !known_signature(bytes)) return 2;

    // The header is read before the lock is taken: only the switch itself
    // has to wait for the mixer.
    int length = bytes[song_length_offset];
    if (length == 0 || length > 128) length = 1;
    // Every one of the 128 order bytes counts, also those past the song's end.
    const int patterns =
        1 + *std::max_element(bytes.begin() + order_table_offset, bytes.begin() + order_table_offset + 128);
    std::array<ModSample, 32> samples{};
    const std::uint64_t size = bytes.size();
    std::uint64_t offset = pattern_data_offset + pattern_bytes * static_cast<std::uint64_t>(patterns);
    for (std::size_t i = 1; i <= 31; ++i) {
        const std::size_t header = 20 + 30 * (i - 1);
        ModSample& s = samples[i];
        std::memcpy(s.name.data(), bytes.data() + header, 22);
        s.name[22] = 0;
        const std::uint32_t declared = 2u * read_word(bytes, header + 22);
        s.finetune = bytes[header + 24] & 15;
        s.volume = std::min<int>(bytes[header + 25], 64);
        s.loop_start = 2u * read_word(bytes, header + 26);
        s.loop_length = 2u * read_word(bytes, header + 28);
        s.data_offset = static_cast<std::uint32_t>(offset);
        s.length = declared;
        if (offset + s.length > size) s.length = offset < size ? static_cast<std::uint32_t>(size - offset) : 0;
        offset += declared;
    }

    audio_lock();
    // An instrument effect playing from the old module would read freed
    // memory: it is stopped. Speech lives in its own buffer and goes on.
    if (module_loaded() && effect_voice.data != nullptr) {
        const auto voice_at = reinterpret_cast<std::uintptr_t>(effect_voice.data);
        const auto old_at = reinterpret_cast<std::uintptr_t>(module_data.data());
        if (voice_at >= old_at && voice_at <= old_at + module_data.size()) effect_voice = Voice{};
    }
    module_data = std::move(bytes);  // frees the old module under the lock
    song_length = length;
    pattern_count = patterns;
    mod_samples = samples;
    order_pos = 0;
    pattern_row = 0;
    tick_counter = 0;
    speed = 6;
    pattern_delay = 0;
    jump_mode = 0;
    jump_row = 0;
    row_repeated = false;
    mod_channels = {};
    music_voice = {};
    samples_to_tick = 0;
    samples_per_tick = output_rate / 51;
    music_playing = 1;
    audio_unlock();
    return 0;
}

void mod_set_position(int order, int row) {
    audio_lock();
    order_pos = order & 127;
    pattern_row = row & 63;
    audio_unlock();
}

void mod_tick() {
    if (!module_loaded()) return;
    if (tick_counter == 0) {
        play_row();
    } else {
        for (int c = 0; c < 4; ++c) tick_effect(c);
    }
    ++tick_counter;
    if (tick_counter < speed) return;
    end_row();
}

}  // namespace molverik
