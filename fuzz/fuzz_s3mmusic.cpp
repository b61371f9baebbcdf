// Feeds any bytes, made an S3M module ("SCRM" at 44, at least 96 bytes), to
// the own replayer: loaded and played for one block at the game's rate, then
// loaded afresh at 1000 Hz and played for 10 s. The second pass runs every
// tick and row of those 10 s with a 48th of the mixing, which is what made
// 10 s at the game's rate slow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/i_libs3m.h"
#include "sound/i_mixer.h"
#include "sound/i_s3mmusic.h"

namespace {

void Play(const uint8_t* data, size_t size, int32_t rate, int32_t frames) {
  std::vector<uint8_t> module(data, data + size);
  if (module.size() < S3M_HEADERSIZE) module.resize(S3M_HEADERSIZE, 0);
  std::memcpy(&module[44], "SCRM", 4);
  const auto length = static_cast<int32_t>(module.size());
  if (!I_IsS3MModule(module.data(), length)) __builtin_trap();
  s3mplayer_t player;
  s3m_init(&player, rate);
  if (s3m_load(&player, module.data(), length) != 0) __builtin_trap();
  s3m_start(&player);
  std::vector<int16_t> block(S3M_BLOCKFRAMES * 2);
  for (int32_t done = 0; done < frames; done += S3M_BLOCKFRAMES) {
    if (!player.playing) s3m_start(&player);
    s3m_render(block.data(), S3M_BLOCKBYTES);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  Play(data, size, MIXER_RATE, S3M_BLOCKFRAMES);
  constexpr int32_t SLOWRATE = 1000;
  Play(data, size, SLOWRATE, SLOWRATE * 10);
  return 0;
}
