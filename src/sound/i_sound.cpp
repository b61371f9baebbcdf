// The devices are not there yet: every call is a no-op until the sound layer
// replaces this file.
#include "sound/i_sound.h"

void I_InitSound() {}
void I_ShutDownSound() {}
void I_InitMusic() {}
void I_ShutDownMusic() {}
void I_UpdateMusic() {}
