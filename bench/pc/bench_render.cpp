// Cost of turning the emulated screen into a frame: the whole text screen, and mode 19 with the pointer.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {
namespace {

// Every cell busy: all 256 codes in all colours, a quarter of them blinking.
void BM_RenderTextFrame(benchmark::State& state) {
    set_video_mode(video_mode_text);
    for (int i = 0; i < text_columns * text_rows; ++i) {
        const int attribute = (i * 7 & 0x7F) | (i % 4 == 0 ? 0x80 : 0);
        text_screen[i] = static_cast<std::uint16_t>((i & 0xFF) | attribute << 8);
    }
    cursor_row = 12;
    cursor_col = 40;
    for (auto _ : state) {
        ++frame_counter;
        render_text_frame();
        benchmark::DoNotOptimize(text_frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderTextFrame)->Unit(benchmark::kMillisecond);

void BM_RenderGraphicsFrame(benchmark::State& state) {
    set_video_mode(video_mode_graphics);
    for (int i = 0; i < graphics_width * graphics_height; ++i) {
        video_memory[i] = static_cast<std::uint8_t>(i * 31 + i / 320);
    }
    for (int i = 16; i < 256; ++i) palette[i] = static_cast<std::uint32_t>(i * 0x010203);
    mouse_pointer_level = 0;
    mouse_x = 320;
    mouse_y = 100;
    for (auto _ : state) {
        ++frame_counter;
        render_graphics_frame();
        benchmark::DoNotOptimize(graphics_frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderGraphicsFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molverik
