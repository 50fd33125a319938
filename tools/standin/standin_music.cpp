// The stand-in set's music: a cheerful four-channel module composed and synthesised by our code.
#include "standin/standin_music.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/standin_mark.h"

namespace molverik::tools {

namespace {

constexpr double pi = 3.14159265358979323846;

// Amiga periods of C-1 .. B-3 (finetune 0).
constexpr int note_periods[36] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
                                  428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
                                  214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113};

// "C2", "F#3", "Bb1": a note of the three module octaves.
int period_of(std::string_view name) {
    static constexpr int semitone_of[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int semitone = semitone_of[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    const int octave = name[i] - '0';
    const int index = std::clamp((octave - 1) * 12 + semitone, 0, 35);
    return note_periods[index];
}

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) words.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::int8_t to_sample(double v) {
    return static_cast<std::int8_t>(std::clamp(static_cast<int>(std::lround(v)), -127, 127));
}

// Deterministic noise, so the module is the same on every machine.
struct Noise {
    std::uint32_t state = 22222;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// A looped waveform of 32 bytes a cycle: at period 428 it sounds middle C.
// The player wraps 2 bytes before the loop's end, so the loop is made 2
// bytes longer than a whole number of cycles.
ModInstrument looped_wave(const char* name, int cycle, int volume, double (*wave)(double phase)) {
    ModInstrument ins;
    ins.name = name;
    ins.volume = volume;
    const int cycles = 512 / cycle;
    const int length = cycles * cycle + 2;
    for (int i = 0; i < length; ++i) {
        ins.data.push_back(to_sample(100.0 * wave(static_cast<double>(i % cycle) / cycle)));
    }
    ins.loop_start = 0;
    ins.loop_length = static_cast<std::uint32_t>(length);
    return ins;
}

double lead_wave(double p) {
    // A soft pulse: square with its corners rounded by a few harmonics.
    double v = 0;
    for (int k = 1; k <= 7; k += 2) v += std::sin(2 * pi * k * p) / k;
    return v * 0.95 + 0.25 * std::sin(4 * pi * p);
}

double bass_wave(double p) {
    const double tri = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return 0.75 * tri + 0.3 * std::sin(2 * pi * p);
}

double reed_wave(double p) {
    // Accordion-like: a bright saw with a touch of the octave.
    double v = 0;
    for (int k = 1; k <= 6; ++k) v += std::sin(2 * pi * k * p) / k;
    return 0.6 * v;
}

ModInstrument one_shot(const char* name, int volume, std::vector<std::int8_t> data) {
    ModInstrument ins;
    ins.name = name;
    ins.volume = volume;
    ins.data = std::move(data);
    return ins;
}

// rate: the sample rate at which the instrument is meant to play.
std::vector<std::int8_t> kick_drum(double rate) {
    std::vector<std::int8_t> out;
    double phase = 0;
    const int n = static_cast<int>(rate * 0.16);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = 45 + 90 * std::exp(-t * 30);
        phase += 2 * pi * f / rate;
        out.push_back(to_sample(120 * std::sin(phase) * std::exp(-t * 18)));
    }
    return out;
}

std::vector<std::int8_t> snare_drum(double rate) {
    std::vector<std::int8_t> out;
    Noise noise;
    const int n = static_cast<int>(rate * 0.13);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double v = 80 * noise.next() * std::exp(-t * 28) + 50 * std::sin(2 * pi * 185 * t) * std::exp(-t * 40);
        out.push_back(to_sample(v));
    }
    return out;
}

std::vector<std::int8_t> hihat(double rate) {
    std::vector<std::int8_t> out;
    Noise noise;
    double last = 0;
    const int n = static_cast<int>(rate * 0.045);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double x = noise.next();
        out.push_back(to_sample(90 * (x - last) * 0.5 * std::exp(-t * 70)));
        last = x;
    }
    return out;
}

std::vector<std::int8_t> bell(double rate) {
    std::vector<std::int8_t> out;
    const double f = rate / 32;  // the same tuning as the looped waves
    const int n = static_cast<int>(rate * 0.7);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double attack = std::min(1.0, t * 400);
        const double v = std::sin(2 * pi * f * t) * std::exp(-t * 5) +
                         0.4 * std::sin(2 * pi * 2 * f * t) * std::exp(-t * 9) +
                         0.2 * std::sin(2 * pi * 3.01 * f * t) * std::exp(-t * 14);
        out.push_back(to_sample(80 * attack * v));
    }
    return out;
}

// The taxi's engine for the ride scene: a four-stroke rumble that revs up a
// little, 0.68 s at the game's period 200 (17898 bytes a second).
std::vector<std::int8_t> engine_sound() {
    const double rate = 3579546.0 / 200;
    std::vector<std::int8_t> out;
    Noise noise;
    double phase = 0;
    const int n = static_cast<int>(rate * 0.68);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = 38 + 14 * t;
        phase += f / rate;
        const double p = phase - std::floor(phase);
        // A firing pulse per cycle, with its ring, and some grit.
        const double pulse = std::exp(-p * 9) * std::sin(2 * pi * 3 * p);
        const double body = 0.5 * std::sin(2 * pi * phase) + 0.25 * std::sin(4 * pi * phase);
        const double env = std::min(1.0, t / 0.03) * std::min(1.0, (0.68 - t) / 0.08);
        out.push_back(to_sample(70 * env * (0.8 * pulse + body + 0.12 * noise.next())));
    }
    return out;
}

// A coin: two bright notes, short enough to repeat every 10 frames, also
// at the late penalty's slower period 300.
std::vector<std::int8_t> coin_sound() {
    const double rate = 3579546.0 / 200;
    std::vector<std::int8_t> out;
    const int n = static_cast<int>(rate * 0.085);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double f = t < 0.03 ? 987.77 : 1318.51;
        const double square = std::sin(2 * pi * f * t) > 0 ? 1.0 : -1.0;
        const double env = (t < 0.03 ? 1.0 : std::exp(-(t - 0.03) * 40)) * std::min(1.0, (0.085 - t) / 0.005);
        out.push_back(to_sample(55 * env * square));
    }
    return out;
}

// A wrong answer: a low, dissonant buzz falling away, at period 300.
std::vector<std::int8_t> fault_sound() {
    const double rate = 3579546.0 / 300;
    std::vector<std::int8_t> out;
    const int n = static_cast<int>(rate * 0.45);
    for (int i = 0; i < n; ++i) {
        const double t = i / rate;
        const double a = std::sin(2 * pi * 150 * t) > 0 ? 1.0 : -1.0;
        const double b = std::sin(2 * pi * 159 * t) > 0 ? 1.0 : -1.0;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t * 3);
        out.push_back(to_sample(45 * env * (a + b)));
    }
    return out;
}

enum Instrument { lead = 1, bass = 2, reed = 3, kick = 5, snare = 6, hat = 7, chime = 8 };

struct Chord {
    const char* root;  // for the bass and the chord stabs
    bool minor;
};

// A chord from its name: "C", "Am".
Chord chord_of(std::string_view name) {
    static const char* const roots[] = {"A1", "B1", "C2", "D2", "E2", "F2", "G1"};
    return {roots[name[0] - 'A'], name.size() > 1 && name[1] == 'm'};
}

struct PatternPlan {
    const char* chords;     // four bars
    const char* melody[4];  // eight 8th notes a bar: a note, "-" held, "." silent
    bool title;             // the calmer arrangement of the title menu
    int jump_to;            // order position after the last row, or -1
};

// The fifth above a root, in the bass's octave range.
int fifth_period(const char* root) {
    std::string name(root);
    static const char* const fifths[] = {"E2", "F#2", "G2", "A2", "B1", "C2", "D2"};  // A..G
    return period_of(fifths[name[0] - 'A']);
}

ModPattern build_pattern(const PatternPlan& plan) {
    ModPattern pattern{};
    const std::vector<std::string> chords = split(plan.chords);
    const int speed = plan.title ? 7 : 5;
    for (int bar = 0; bar < 4; ++bar) {
        const int base = bar * 16;
        const Chord chord = chord_of(chords[static_cast<std::size_t>(bar)]);
        const int root = period_of(chord.root);
        const int arpeggio = chord.minor ? 0x37 : 0x47;
        // The speed on every bar, since the game may enter a pattern anywhere.
        pattern[static_cast<std::size_t>(base)][3].effect = 0xF;
        pattern[static_cast<std::size_t>(base)][3].param = speed;

        // Melody, channel 0.
        const std::vector<std::string> notes = split(plan.melody[bar]);
        for (std::size_t i = 0; i < notes.size() && i < 8; ++i) {
            ModCell& cell = pattern[static_cast<std::size_t>(base) + 2 * i][0];
            if (notes[i] == "-") continue;
            if (notes[i] == ".") {
                cell.effect = 0xC;
                cell.param = 0;
                continue;
            }
            cell.sample = plan.title ? chime : lead;
            cell.period = period_of(notes[i]);
        }

        // Bass, channel 1: root on the beat, the fifth on the third beat.
        pattern[static_cast<std::size_t>(base)][1] = {bass, root, 0, 0};
        if (!plan.title) pattern[static_cast<std::size_t>(base) + 8][1] = {bass, fifth_period(chord.root), 0, 0};

        // Chords, channel 2: off-beat stabs for the humppa, held for the title.
        const int chord_period = period_of(std::string(chord.root).substr(0, 1) + "2");
        if (plan.title) {
            pattern[static_cast<std::size_t>(base)][2] = {reed, chord_period, 0, arpeggio};
            for (int r = 1; r < 16; ++r) pattern[static_cast<std::size_t>(base + r)][2] = {0, 0, 0, arpeggio};
        } else {
            for (int r : {4, 12}) {
                pattern[static_cast<std::size_t>(base + r)][2] = {reed, chord_period, 0, arpeggio};
                pattern[static_cast<std::size_t>(base + r + 1)][2] = {0, 0, 0, arpeggio};
                pattern[static_cast<std::size_t>(base + r + 2)][2] = {0, 0, 0xC, 0};
            }
        }

        // Drums, channel 3.
        auto drum = [&](int r, int sample, int period) {
            ModCell& cell = pattern[static_cast<std::size_t>(base + r)][3];
            cell.sample = sample;
            cell.period = period;
        };
        drum(0, kick, 428);
        if (plan.title) {
            drum(8, hat, 214);
        } else {
            drum(8, kick, 428);
            drum(4, snare, 214);
            drum(12, snare, 214);
            for (int r : {2, 6, 10, 14}) drum(r, hat, 214);
        }
    }
    if (plan.jump_to >= 0) {
        pattern[63][3].effect = 0xB;
        pattern[63][3].param = plan.jump_to;
    }
    return pattern;
}

}  // namespace

ModSong make_standin_song() {
    ModSong song;
    song.title = standin_song_title;
    auto& ins = song.instruments;
    ins[lead - 1] = looped_wave("lead", 32, 34, lead_wave);
    ins[bass - 1] = looped_wave("bass", 64, 58, bass_wave);
    ins[reed - 1] = looped_wave("reed", 32, 20, reed_wave);
    ins[engine_instrument - 1] = one_shot("engine", 64, engine_sound());
    ins[kick - 1] = one_shot("kick", 64, kick_drum(3579546.0 / 428));
    ins[snare - 1] = one_shot("snare", 36, snare_drum(3579546.0 / 214));
    ins[hat - 1] = one_shot("hihat", 22, hihat(3579546.0 / 214));
    ins[chime - 1] = one_shot("chime", 50, bell(3579546.0 / 428));
    ins[coin_instrument - 1] = one_shot("coin", 64, coin_sound());
    ins[fault_instrument - 1] = one_shot("fault", 64, fault_sound());

    const char* const melody_a[4] = {"E3 - D3 C3 D3 - E3 -", "C3 - A2 - A2 - . .", "F2 A2 C3 - D3 C3 A2 -",
                                     "G2 - B2 - D3 - . ."};
    const char* const melody_b[4] = {"G2 - C3 - E3 - G3 -", "F3 - E3 - D3 - C3 -", "B2 - D3 - G3 - F3 -",
                                     "E3 - C3 - C3 - . ."};
    const char* const melody_c[4] = {"A2 - C3 E3 - - D3 C3", "D3 - F3 - A3 - F3 -", "D3 - B2 - G2 A2 B2 D3",
                                     "C3 - - - E3 - G3 -"};
    const char* const melody_d[4] = {"A3 - G3 F3 - - C3 -", "D3 - B2 G2 - - B2 -", "G3 - E3 - B2 - E3 -",
                                     "A3 - - - . . . ."};
    const char* const melody_e[4] = {"F3 - A3 - F3 - C3 -", "D3 - G3 - B2 - D3 -", "C3 - E3 - G3 - E3 -",
                                     "C3 - - - . . . ."};
    const char* const lead_in[4] = {". . . . . . . .", ". . . . . . . .", ". . . . . . . .", "G2 - A2 - B2 - D3 -"};

    using Melody = const char* const[4];
    auto plan = [](const char* chords, const Melody& melody, bool title, int jump) {
        return PatternPlan{chords, {melody[0], melody[1], melody[2], melody[3]}, title, jump};
    };
    const PatternPlan plans[] = {
        plan("C F G G", lead_in, false, -1),    // 0: the lead-in
        plan("C Am F G", melody_a, false, -1),  // 1..5: the ride humppa
        plan("C F G C", melody_b, false, -1),
        plan("Am Dm G C", melody_c, false, -1),
        plan("F G Em Am", melody_d, false, -1),
        plan("F G C C", melody_e, false, -1),
        plan("F G C C", melody_e, false, ride_music_order),  // 6: the rides' last, back to their first
        plan("C Am F G", melody_a, true, -1),                // 7..10: the title tune
        plan("C F G C", melody_b, true, -1),
        plan("Am Dm G C", melody_c, true, -1),
        plan("F G Em Am", melody_d, true, -1),
        plan("F G C C", melody_e, true, title_music_order),  // 11: the title's last
    };
    for (const PatternPlan& p : plans) song.patterns.push_back(build_pattern(p));

    song.order.push_back(0);
    const std::uint8_t ride_cycle[] = {1, 2, 1, 3, 4, 5};
    for (int i = 0; i < 30; ++i) song.order.push_back(ride_cycle[i % 6]);
    song.order.push_back(6);
    const std::uint8_t title_orders[] = {7, 8, 9, 10, 7, 8, 10, 11};
    for (std::uint8_t p : title_orders) song.order.push_back(p);
    return song;
}

}  // namespace molverik::tools
