// The samples of the sound effects, loaded on first use: from an external
// file when `useexternalwav` is on, else from the sound's lump (raw 8-bit
// samples behind an 8-byte header, a RIFF WAVE file, or OGG or FLAC data).
#pragma once

#include <cstdint>

#include "sound/i_sfxformat.h"
#include "sound/s_sfx.h"

// The sound's format record; the array grows to hold sfx. Main thread only;
// the reference lasts until the next call with a larger number.
sfxformat_t& I_GetSfxFormat(int32_t sfx);
// Frees every format record (sound shut-down).
void I_FreeSfxFormats();

// The lump of "ds" + the name, else of the name (a linked entry's link's
// name); -1 when neither exists.
int32_t I_FindSfxLump(const sfxinfo_t& entry);

// Loads the sound's samples into its data field unless they are there. A
// sound that cannot be read keeps length 0.
void CacheSFX(int32_t sfx);

// The `useexternalwav` setting; a change frees every loaded sound, so each
// is read again from where the new setting says.
void I_SetUseExternalWav(bool on);
