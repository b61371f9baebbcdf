// Feeds any bytes to music registration's format tests and, taken as a MOD
// module, to the replayer: loading, the song-length walk and 10 s of blocks.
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
  constexpr int32_t TENSECONDS = 48000 * 10;
  for (int32_t frames = 0; frames < TENSECONDS; frames += MOD_BLOCKFRAMES) playback.PlayBlock(MOD_VolumeGain(8));
  return 0;
}
