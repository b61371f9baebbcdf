#include "sound/s_sound.h"

// No channels play yet: nothing to set up or move.
void S_Init(int32_t, int32_t) {}
void S_UpdateSounds(const mobj_t*) {}
