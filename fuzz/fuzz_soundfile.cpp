// Feeds any bytes to the loader as an external sound file: the WAV walk,
// then the conversion, which hands libsndfile only Ogg, FLAC, VOC and AU
// data (its WAV parser can loop for ever).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "Base/z_zone.h"
#include "sound/i_sfxformat.h"
#include "fuzz_sndfile_leaks.h"
#include "sound/i_sndconvert.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 18)) return 0;
  static const bool zone = (Z_Init(), true);
  (void)zone;
  PrintHook = fuzzquiet::Discard;
  std::vector<uint8_t> bytes(data, data + size);
  TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  sfxformat_t format;
  void* samples = nullptr;
  if (I_ReadWavStream(stream, "fuzz", format, &samples)) {
    if (!samples || format.length < 0) __builtin_trap();
    Z_Free(samples);
  }
  void* wav = nullptr;
  int32_t wavsize = 0;
  for (bool normalise : {false, true})
    if (Audiolib_ConvertSoundData(bytes.data(), static_cast<int32_t>(bytes.size()), wav, normalise, wavsize)) {
      TAttachableMemoryStream converted(wav, wavsize);
      sfxformat_t out;
      void* pcm = nullptr;
      // The converter's own output always reads back.
      if (!I_ReadWavStream(converted, "converted", out, &pcm) || out.bitspersample != 16) __builtin_trap();
      Z_Free(pcm);
      Z_Free(wav);
    }
  return 0;
}
