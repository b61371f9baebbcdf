// The sounds started while a watch runs: each with its origin (nil: full
// volume) and number, over a fresh sound table.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/s_sfx.h"
#include "sound/s_sound.h"

struct heard_t {
  const void* origin;
  int32_t sound;
  bool operator==(const heard_t&) const = default;
};

struct TSoundWatch {
  static void Start() {
    S_InitSfxTable();
    heard.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { heard.push_back({origin, sound}); };
  }
  static void Stop() {
    S_SoundWatch = nullptr;
    S_InitSfxTable();
  }
  static inline std::vector<heard_t> heard;
};
