// How fast the mixer renders a busy module with speech, and how much memory the player holds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "files/data_files.h"
#include "mod_writer/mod_writer.h"
#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/mod_player.h"
#include "sound/voice.h"
#include "support/temp_dir.h"

namespace {

using namespace molverik;
using tools::ModCell;

// Four channels sounding all the time on looping samples, a note on every
// row and an effect on every tick: the player's worst case.
tools::ModSong busy_song() {
    tools::ModSong song;
    for (std::size_t i = 0; i < 4; ++i) {
        tools::ModInstrument& ins = song.instruments[i];
        for (std::size_t b = 0; b < 8000; ++b) ins.data.push_back(static_cast<std::int8_t>((b * (i + 3)) % 256));
        ins.volume = 64;
        ins.finetune = static_cast<int>(i * 3);
        ins.loop_start = 2000;
        ins.loop_length = 6000;
    }
    const ModCell effects[] = {{0, 0, 0x0, 0x37}, {0, 0, 0x4, 0x46}, {0, 0, 0x3, 0x08}, {0, 0, 0xA, 0x11},
                               {0, 0, 0x7, 0x34}, {0, 0, 0x6, 0x01}, {0, 0, 0x1, 0x02}, {0, 0, 0xE, 0x93}};
    song.patterns.resize(4);
    for (std::size_t p = 0; p < 4; ++p) {
        for (std::size_t row = 0; row < 64; ++row) {
            for (std::size_t c = 0; c < 4; ++c) {
                ModCell cell = effects[(row + c + p) % 8];
                cell.sample = static_cast<int>(1 + (row + c) % 4);
                cell.period = 200 + static_cast<int>((row * 23 + c * 71 + p * 5) % 500);
                song.patterns[p][row][c] = cell;
            }
        }
        song.patterns[p][0][3] = {1, 300, 0xF, 3};  // speed 3: more ticks
    }
    song.order = {0, 1, 2, 3};
    return song;
}

void BM_MixBusyModuleWithSpeech(benchmark::State& state) {
    testing::TempDir dir;
    std::vector<std::uint8_t> speech(sample_file_limit);
    for (std::size_t i = 0; i < speech.size(); ++i) speech[i] = static_cast<std::uint8_t>(i * 7);
    dir.write("1.puh", speech);
    set_data_dir(dir.prefix().c_str());
    set_audio_timing(22000);
    const int rate = device_rate(22000);
    mod_load_bytes(tools::write_mod(busy_song()));
    play_sample_file("1.puh", 300);

    std::vector<std::int16_t> out(512);
    std::int64_t frames = 0;
    for (auto _ : state) {
        // One second of output in device-sized buffers; speech is kept going.
        for (int done = 0; done < rate; done += 512) {
            if (!effect_voice.active) play_sample_file("1.puh", 300);
            mix_audio(out.data(), 512, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        frames += rate;
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(frames) / rate, benchmark::Counter::kIsRate);
    // What the player holds: the module, the speech buffer and its tables and records.
    state.counters["module_bytes"] = static_cast<double>(module_data.capacity());
    state.counters["speech_bytes"] = sample_file_limit;
    state.counters["state_bytes"] =
        static_cast<double>(sizeof module_data + sizeof mod_samples + sizeof mod_channels + sizeof period_table +
                            sizeof vibrato_table + sizeof music_voice + sizeof effect_voice + sizeof channel_volume);
}
BENCHMARK(BM_MixBusyModuleWithSpeech)->Unit(benchmark::kMillisecond);

}  // namespace
