// The sound device behind one interface: one 48000 Hz stereo 16-bit stream
// whose frames a render routine fills. An SDL2 body (the routine runs on
// SDL's audio thread) and an in-memory capture body that renders only when a
// test pulls frames.
#pragma once

#include <cstdint>
#include <string>

// Fills count stereo frames (left, right).
using TAudioRender = void (*)(int16_t* frames, int32_t count);

struct TAudioBackend {
  // Starts the stream; false (with the device's reason) when refused.
  bool (*open)(TAudioRender render, std::string& reason);
  void (*close)();
  // Keeps the render routine out while the caller changes what it reads.
  void (*lock)();
  void (*unlock)();
};

const TAudioBackend& I_AudioBackend();
const TAudioBackend* I_SDLAudioBackend();
const TAudioBackend* I_CaptureAudioBackend();
// Tests only: another body (null: the SDL2 body again).
void I_SetAudioBackend(const TAudioBackend* backend);

// The capture body: renders count frames now, as the device would; silence
// while it is closed.
void I_CaptureAudioFrames(int16_t* frames, int32_t count);

// Holds the device's lock for a scope.
class TAudioLock {
 public:
  TAudioLock() { I_AudioBackend().lock(); }
  ~TAudioLock() { I_AudioBackend().unlock(); }
  TAudioLock(const TAudioLock&) = delete;
  TAudioLock& operator=(const TAudioLock&) = delete;
};
