// One SDL2 output device. Headless runs that name no driver get SDL's dummy
// driver, which still calls back as a real device would.
#include <SDL.h>

#include <cstdlib>

#include "Base/platform/i_window.h"
#include "sound/i_mixer.h"
#include "sound/platform/i_audio.h"

namespace {

constexpr int32_t CALLBACKFRAMES = 512;

SDL_AudioDeviceID device = 0;
TAudioRender renderer = nullptr;

void Close();

void Callback(void*, Uint8* stream, int length) {
  renderer(reinterpret_cast<int16_t*>(stream), length / 4);
}

bool Open(TAudioRender render, std::string& reason) {
  Close();  // a second start-up replaces the device instead of leaving it running
  if (I_IsHeadless() && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  renderer = render;
  SDL_AudioSpec want{};
  want.freq = MIXER_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = CALLBACKFRAMES;
  want.callback = Callback;
  SDL_AudioSpec have{};
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // A program that leaves without shutting sound down still stops the
  // callback before its mixer goes with the other statics.
  static const bool closesatexit = std::atexit(Close) == 0;
  (void)closesatexit;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void Close() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Lock() {
  if (device != 0) SDL_LockAudioDevice(device);
}

void Unlock() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

const TAudioBackend backend = {Open, Close, Lock, Unlock};

}  // namespace

const TAudioBackend* I_SDLAudioBackend() { return &backend; }
