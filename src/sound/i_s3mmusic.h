// The own S3M replayer as a music source: libs3m renders 65536-byte blocks
// of the module the mixer pulls from its callback, and a song that ended
// starts again at the next block. Requests from the game are applied under
// the device lock, so pause and stop act at the next callback.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/i_libs3m.h"
#include "sound/i_mixer.h"

constexpr int32_t S3M_BLOCKBYTES = 65536;
constexpr int32_t S3M_BLOCKFRAMES = S3M_BLOCKBYTES / 4;

enum : int32_t { S3MSTATE_IDLE, S3MSTATE_PLAYING, S3MSTATE_PAUSE, S3MSTATE_RESUMED, S3MSTATE_STOP };

class TS3MMusicSource : public TMusicSource {
 public:
  void Render(int16_t* frames, int32_t count) override;
  // The next block, each value scaled by the gain.
  void RenderBlock();

  // The player's own copy: loading writes into it, and the lump it came
  // from may be purged while it plays.
  std::vector<uint8_t> module;
  s3mplayer_t player{};
  std::vector<int16_t> block = std::vector<int16_t>(S3M_BLOCKFRAMES * 2);
  int32_t blockused = S3M_BLOCKFRAMES;
  int32_t state = S3MSTATE_IDLE;
  int32_t gain = 65535;
};

// At least 96 bytes with "SCRM" at byte 44.
bool I_IsS3MModule(const void* data, int32_t size);
void I_InitS3M();
// Replaces what plays by this module from its start; the data is copied.
void I_PlayS3M(const void* data, int32_t size);
void I_PauseS3M();
void I_ResumeS3M();
void I_StopS3M();
void I_SetS3MVolume(int32_t volume);
void I_UpdateS3M();
void I_ShutDownS3M();
// The one source (tests look at its state).
TS3MMusicSource& I_S3MSource();
