// The effect voice: one-shot module instruments and the game's speech samples.
#pragma once

#include <cstdint>
#include <memory>

namespace molverik {

inline constexpr int sample_file_limit = 65535;

// The last speech sample played; replaced only by the next one.
extern std::unique_ptr<std::int8_t[]> sample_file_buffer;

void play_instrument(int period, int n);
// 0 plays, 1 the file cannot be opened, 2 no memory for it.
int play_sample_file(const char* name, int period);

}  // namespace molverik
