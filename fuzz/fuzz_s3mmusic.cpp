// Feeds any bytes, made an S3M module ("SCRM" at 44, at least 96 bytes), to
// the own replayer: loading and 10 s of rendering.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/i_libs3m.h"
#include "sound/i_s3mmusic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  std::vector<uint8_t> module(data, data + size);
  if (module.size() < S3M_HEADERSIZE) module.resize(S3M_HEADERSIZE, 0);
  std::memcpy(&module[44], "SCRM", 4);
  const auto length = static_cast<int32_t>(module.size());
  if (!I_IsS3MModule(module.data(), length)) __builtin_trap();
  s3mplayer_t player;
  s3m_init(&player, 48000);
  if (s3m_load(&player, module.data(), length) != 0) __builtin_trap();
  s3m_start(&player);
  std::vector<int16_t> block(S3M_BLOCKFRAMES * 2);
  constexpr int32_t TENSECONDS = 48000 * 10;
  for (int32_t frames = 0; frames < TENSECONDS; frames += S3M_BLOCKFRAMES) {
    if (!player.playing) s3m_start(&player);
    s3m_render(block.data(), S3M_BLOCKBYTES);
  }
  return 0;
}
