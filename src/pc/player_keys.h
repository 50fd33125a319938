// The keys the player has beside the game's own: the sound's levels and mute, and a picture of the screen.
#pragma once

namespace molverik {

// Keys the game never reads; the event pump keeps them out of the key ring.
enum class PlayerKey { mute, effects_down, effects_up, music_down, music_up, picture };

// Carries the key out and shows what it did over the picture.
void use_player_key(PlayerKey key);

// A level one step (10 %) down or up, within 0..100.
int stepped_level(int level, int direction);

}  // namespace molverik
