/*
 * Settles on the SDL2 body at the first request unless another was set before.
 */
#include "sound/platform/i_audio.h"

namespace {

const TAudioBackend* chosen = nullptr;

}  // namespace

const TAudioBackend& I_AudioBackend() {
  if (!chosen) chosen = I_SDLAudioBackend();
  return *chosen;
}

void I_SetAudioBackend(const TAudioBackend* backend) { chosen = backend; }
