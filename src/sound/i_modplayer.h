// The MOD music player: a module rendered block by block into a music source
// the mixer pulls from its callback. Requests from the game are applied under
// the device lock, so pause and stop act at the next callback.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sound/i_mixer.h"
#include "sound/i_modmodule.h"

constexpr int32_t MOD_BLOCKFRAMES = 16384;

enum : int32_t { MODSTATE_IDLE, MODSTATE_PLAYING, MODSTATE_PAUSE, MODSTATE_RESUMED, MODSTATE_STOP };

// One module being played: its own copy of the data, the song's length and
// the block that goes out next.
class TModPlayback {
 public:
  // The module from data of size bytes; false (with a warning) when it cannot
  // be played.
  bool LoadModule(const void* data, int32_t size);
  // Renders the next block: the song's remaining frames and silence after
  // them when it ends inside the block.
  void PlayBlock(int32_t gain);
  // Copies n frames of the mixed ticks, scaled by gain below 65535.
  void FillBuffer(int16_t* out, int32_t n, int32_t gain);

  TModModule module;
  int64_t duration = 0;
  int64_t remaining = 0;
  std::vector<int16_t> block = std::vector<int16_t>(MOD_BLOCKFRAMES * 2);
  int32_t blockused = MOD_BLOCKFRAMES;

 private:
  std::vector<int16_t> mix_;
  int32_t mixframes_ = 0;
  int32_t mixused_ = 0;
};

class TModMusicPlayer : public TMusicSource {
 public:
  void Render(int16_t* frames, int32_t count) override;

  std::unique_ptr<TModPlayback> playback;
  int32_t state = MODSTATE_IDLE;
  int32_t gain = 65535;
};

// The test music selection runs first on every lump.
bool I_IsMODModule(const void* data, int32_t size);
void I_InitMOD();
// Replaces what plays by this module from its start; the data is copied.
void I_PlayMOD(const void* data, int32_t size);
void I_PauseMOD();
void I_ResumeMOD();
void I_StopMOD();
void I_SetMODVolume(int32_t volume);
void I_UpdateMOD();
void I_ShutDownMOD();
// The one player (tests look at its state).
TModMusicPlayer& I_MODPlayer();
