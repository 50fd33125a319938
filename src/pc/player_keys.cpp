// The keys the player has beside the game's own: the sound's levels and mute, and a picture of the screen.
#include "pc/player_keys.h"

#include <algorithm>

#include "pc/overlay.h"
#include "pc/screen_picture.h"
#include "sound/audio_device.h"
#include "sound/mixer.h"

namespace molverik {

namespace {

constexpr int level_step = 10;

// The levels are read by the audio thread once per buffer.
void set_levels(int music, int effects, bool muted) {
    audio_lock();
    music_level = music;
    effects_level = effects;
    sound_muted = muted;
    audio_unlock();
}

}  // namespace

int stepped_level(int level, int direction) {
    // A level edited by hand to 35 steps to 30 or 40, as the keys would.
    const int below = level / level_step * level_step;
    const int next = direction < 0 ? (below == level ? level - level_step : below) : below + level_step;
    return std::clamp(next, 0, full_level);
}

void use_player_key(PlayerKey key) {
    int music = music_level;
    int effects = effects_level;
    bool muted = sound_muted;
    switch (key) {
        case PlayerKey::mute:
            muted = !muted;
            set_levels(music, effects, muted);
            show_overlay(muted ? "Sound off (F6: on)" : "Sound on");
            return;
        case PlayerKey::effects_down:
        case PlayerKey::effects_up:
            effects = stepped_level(effects, key == PlayerKey::effects_down ? -1 : 1);
            // Changing a level is wanting to hear it.
            set_levels(music, effects, false);
            show_level_overlay("Speech & effects", effects);
            return;
        case PlayerKey::music_down:
        case PlayerKey::music_up:
            music = stepped_level(music, key == PlayerKey::music_down ? -1 : 1);
            set_levels(music, effects, false);
            show_level_overlay("Music", music);
            return;
        case PlayerKey::picture: save_screen_picture(); return;
    }
}

}  // namespace molverik
