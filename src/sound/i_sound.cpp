// The devices are not there yet: apart from freeing the loaded sounds' data,
// every call is a no-op until the sound layer replaces this file.
#include "sound/i_sound.h"

#include "sound/i_sfxdata.h"
#include "sound/s_sound.h"

void I_InitSound() {}
void I_ShutDownSound() {
  I_FreeSfxFormats();
  S_FreeSoundData();
}
void I_InitMusic() {}
void I_ShutDownMusic() {}
void I_UpdateMusic() {}
