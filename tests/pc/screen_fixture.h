// The emulated screen brought back to its start-up state before each test.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "pc/input.h"
#include "pc/key_ring.h"
#include "pc/pacing.h"
#include "pc/render.h"
#include "pc/text_console.h"
#include "pc/video.h"

namespace molverik {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        text_attr = 7;
        set_video_mode(video_mode_text);
        palette.fill(0);
        frame_counter = 0;
        mouse_x = 0;
        mouse_y = 0;
        mouse_pointer_level = -1;
    }

    static std::uint16_t cell(int row, int col) { return text_screen[row * text_columns + col]; }
    static std::pair<int, int> cursor_at() { return {cursor_row, cursor_col}; }
};

}  // namespace molverik
