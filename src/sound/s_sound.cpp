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

void (*S_SoundWatch)(const void*, int32_t, bool) = nullptr;

void S_StartSound(const mobj_t* origin, int32_t sound, bool fullvolume) {
  if (S_SoundWatch) S_SoundWatch(origin, sound, fullvolume);
}

void S_StartSectorSound(const soundorigin_t* origin, int32_t sound, bool fullvolume) {
  if (S_SoundWatch) S_SoundWatch(origin, sound, fullvolume);
}

void S_StopOriginSounds(const mobj_t*) {}
void S_DetachSoundOrigin(const mobj_t*) {}
void S_PrecacheSounds() {}
void S_StartLevel() {}
