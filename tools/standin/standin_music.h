// The stand-in set's music: a cheerful four-channel module composed and synthesised by our code.
#pragma once

#include "mod_writer/mod_writer.h"

namespace molverik::tools {

// Order positions that the game jumps to.
inline constexpr int ride_music_order = 1;
inline constexpr int title_music_order = 32;

// Instruments that the game plays as one-shot effects.
inline constexpr int engine_instrument = 4;
inline constexpr int coin_instrument = 12;
inline constexpr int fault_instrument = 14;

// A humppa for the rides (orders 1..31, looping there), a calmer tune for
// the title menu (orders 32 on, looping there), a lead-in at order 0; the
// engine, coin and fault sounds lie in their instrument slots.
ModSong make_standin_song();

}  // namespace molverik::tools
