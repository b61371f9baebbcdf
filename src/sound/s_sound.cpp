#include "sound/s_sound.h"

// No channels play yet: nothing to set up or move.
void S_Init(int32_t, int32_t) {}
void S_UpdateSounds(const mobj_t*) {}
void S_StartSoundName(const mobj_t*, const char*, bool) {}
void S_StartSound(const mobj_t*, int32_t, bool) {}
void S_StopOriginSounds(const mobj_t*) {}
void S_DetachSoundOrigin(const mobj_t*) {}
void S_PrecacheSounds() {}
void S_StartLevel() {}
