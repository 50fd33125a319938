// The SDL playback device and its lock, the only link between the game and audio threads.
#include "sound/audio_device.h"

#include <SDL.h>

#include <cstdio>

namespace molverik {

std::uint32_t audio_device_id = 0;
std::uint64_t mixed_frames = 0;

namespace {

MixFunction mix_function = nullptr;
void* mix_user = nullptr;

// SDL holds the device lock for the whole call; the mixer sees mono signed
// 16-bit frames whatever the hardware takes.
void audio_callback(void* /*sdl_user*/, Uint8* stream, int len) {
    mix_function(reinterpret_cast<std::int16_t*>(stream), len / 2, mix_user);
    mixed_frames += static_cast<std::uint64_t>(len / 2);
}

}  // namespace

int open_audio_device(int freq, MixFunction fn, void* user) {
    mix_function = fn;
    mix_user = user;
    SDL_AudioSpec wanted;
    SDL_memset(&wanted, 0, sizeof wanted);
    wanted.freq = freq;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = audio_callback;
    SDL_AudioSpec obtained;
    SDL_memset(&obtained, 0, sizeof obtained);
    audio_device_id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio_device_id == 0) {
        std::fprintf(stderr, "SDL_OpenAudioDevice: %s\n", SDL_GetError());
        return 0;
    }
    SDL_PauseAudioDevice(audio_device_id, 0);
    return obtained.freq;
}

void audio_lock() {
    if (audio_device_id != 0) SDL_LockAudioDevice(audio_device_id);
}

void audio_unlock() {
    if (audio_device_id != 0) SDL_UnlockAudioDevice(audio_device_id);
}

void pause_audio_device(bool paused) {
    if (audio_device_id != 0) SDL_PauseAudioDevice(audio_device_id, paused ? 1 : 0);
}

void close_audio_device() {
    if (audio_device_id == 0) return;
    SDL_CloseAudioDevice(audio_device_id);
    audio_device_id = 0;
}

}  // namespace molverik
