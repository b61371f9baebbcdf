#include "world/tz_helpers.h"

namespace {

// The last map of each episode that still shows the help key.
bool ShowsHelpKey(int32_t episode, int32_t map) {
  if (map < 1) return false;
  switch (episode) {
    case 1: return map <= 4;
    case 2: return map <= 3;
    case 3: return map == 1;
    default: return false;
  }
}

}  // namespace

std::string TZ_HelpPrompt(int32_t episode, int32_t map) {
  if (ShowsHelpKey(episode, map)) return "PRESS F1 FOR HELP. F12 FOR MISSION OBJECTIVES";
  return "PRESS F12 FOR MISSION OBJECTIVES";
}

mobj_t* TZ_SpawnSoundSource(fixed_t, fixed_t, const char*) { return nullptr; }

void TZ_SpawnBloodSplat(fixed_t, fixed_t, fixed_t) {}

mobj_t* TZ_SpawnBigExplosion(fixed_t, fixed_t, fixed_t) { return nullptr; }
