#include "sound/s_sound.h"

#include "sound/s_sfx.h"

void S_Init(int32_t, int32_t) {
  for (sfxinfo_t& sfx : S_SfxTable) {
    sfx.lumpnum = -1;
    sfx.usefulness = -1;
  }
}

// No channels play yet: nothing to move.
void S_UpdateSounds(const mobj_t*) {}
void S_StartSoundName(const mobj_t*, const char*, bool) {}
void S_StopOriginSounds(const mobj_t*) {}
void S_DetachSoundOrigin(const mobj_t*) {}
void S_PrecacheSounds() {}
void S_StartLevel() {}
