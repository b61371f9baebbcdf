// Feeds any bytes to music registration's format tests and, taken as a MOD
// module, to the replayer: loading, the song-length walk (every tick of the
// song, up to its limit) and two blocks, which reach the mixer and its
// refill between blocks; more blocks only mixed more of the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "sound/i_modplayer.h"
#include "sound/i_music.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 20)) return 0;
  const auto length = static_cast<int32_t>(size);
  const int32_t format = I_SongFormat(data, length);
  if (format < SONGFORMAT_UNKNOWN || format > SONGFORMAT_MIDI) __builtin_trap();
  if ((format == SONGFORMAT_MOD) != I_IsMODModule(data, length)) __builtin_trap();
  TModPlayback playback;
  if (!playback.LoadModule(data, length)) return 0;
  if (playback.duration <= 0) __builtin_trap();
  for (int32_t block = 0; block < 2; block++) playback.PlayBlock(MOD_VolumeGain(8));
  return 0;
}
