/*
 * Caches the chosen video body in one pointer; when the SDL body comes back null, the dummy one
 * serves instead.
 */
#include "Base/platform/i_videoout.h"

#include "Base/platform/i_window.h"

namespace {

const TVideoBackend* backend = nullptr;

}  // namespace

const TVideoBackend& I_VideoBackend() {
  if (!backend) {
    if (!I_IsHeadless()) backend = I_SDLVideoBackend();
    if (!backend) backend = I_DummyVideoBackend();
  }
  return *backend;
}

void I_SetVideoBackend(const TVideoBackend* replacement) { backend = replacement; }
