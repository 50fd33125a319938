// The clock the whole game runs on: present a frame, wait frames or milliseconds.
#pragma once

#include <cstdint>

namespace molverik {

void present_frame();  // pump events, render, present, pace, count
void wait_frame();
void delay_ms(int ms);
std::uint32_t get_ticks();  // milliseconds since SDL started

}  // namespace molverik
