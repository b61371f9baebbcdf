// The device of the tests: nothing plays on its own, so what a test hears is
// exactly the frames it asks for.
#include <algorithm>
#include <mutex>

#include "sound/platform/i_audio.h"

namespace {

TAudioRender renderer = nullptr;
std::recursive_mutex guard;

bool Open(TAudioRender render, std::string&) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  renderer = render;
  return true;
}

void Close() {
  std::lock_guard<std::recursive_mutex> hold(guard);
  renderer = nullptr;
}

void Lock() { guard.lock(); }
void Unlock() { guard.unlock(); }

const TAudioBackend backend = {Open, Close, Lock, Unlock};

}  // namespace

const TAudioBackend* I_CaptureAudioBackend() { return &backend; }

void I_CaptureAudioFrames(int16_t* frames, int32_t count) {
  std::lock_guard<std::recursive_mutex> hold(guard);
  if (renderer) renderer(frames, count);
  else std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
}
