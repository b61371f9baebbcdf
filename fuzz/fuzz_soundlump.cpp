// Feeds any bytes to the sound loader as a sound's lump: raw samples, the
// RIFF probe, and OGG and FLAC data through the converter; whatever loads is
// mixed.
#include <cstddef>
#include <cstdint>

#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "fuzz_sndfile_leaks.h"
#include "sound/i_mixer.h"
#include "sound/i_sfxdata.h"
#include "sound/s_sfx.h"
#include "sound/s_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  static const bool zone = (Z_Init(), true);
  (void)zone;
  useexternalwav = false;
  fuzzlumps::SetOneLump("DSFUZZ", data, size);
  const int32_t sfx = S_GetSoundNumForName("fuzz");
  CacheSFX(sfx);
  const sfxformat_t& format = I_GetSfxFormat(sfx);
  if (format.length < 0) __builtin_trap();
  // Whatever was kept is read whole.
  if (const auto* samples = static_cast<const volatile uint8_t*>(S_SfxTable[sfx].data))
    for (int32_t i = 0; i < format.length; i++) (void)samples[i];
  static TMixer mixer;
  static int16_t frames[2 * 4096];
  if (mixer.Load(0, format, S_SfxTable[sfx].data, format.length)) {
    mixer.Play(0, MIXER_UNITGAIN, MIXER_UNITGAIN / 3);
    mixer.Mix(frames, 4096);
  }
  S_InitSfxTable();
  I_FreeSfxFormats();
  return 0;
}
