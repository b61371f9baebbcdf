/*
 * Plays an S3M module from one static source shared by the game and the mixer's callback. Game
 * calls load the module or change the state under the device lock; Render acts on that state,
 * copying from a rendered block and making a new one when it is used up. Any state that does not
 * sound gives silence.
 */
#include "sound/i_s3mmusic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/i_error.h"
#include "sound/i_modmodule.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"

namespace {

constexpr int32_t UNITGAIN = 65535;

TS3MMusicSource source;

bool Sounding(int32_t state) { return state == S3MSTATE_PLAYING || state == S3MSTATE_RESUMED; }

}  // namespace

// The gain is applied here, so a volume change is heard from the next block on, up to 16384 frames
// later. Values are cut towards zero.
void TS3MMusicSource::RenderBlock() {
  if (!player.playing) s3m_start(&player);
  s3m_render(block.data(), S3M_BLOCKBYTES);
  if (gain < UNITGAIN) {
    const double scale = gain / double{UNITGAIN};
    for (int16_t& v : block) v = static_cast<int16_t>(std::trunc(scale * v));
  }
  blockused = 0;
}

void TS3MMusicSource::Render(int16_t* frames, int32_t count) {
  // A stop is completed by the callback, which turns it into idle.
  if (state == S3MSTATE_STOP) state = S3MSTATE_IDLE;
  while (Sounding(state) && count > 0) {
    if (blockused >= S3M_BLOCKFRAMES) RenderBlock();
    // With 16000 frames of the block used and 1024 wanted, 384 come from this block and 640 from
    // the next.
    const int32_t take = std::min(count, S3M_BLOCKFRAMES - blockused);
    std::copy_n(block.data() + 2 * blockused, 2 * take, frames);
    blockused += take;
    frames += 2 * take;
    count -= take;
  }
  if (count > 0) std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
}

bool I_IsS3MModule(const void* data, int32_t size) {
  return data && size >= S3M_HEADERSIZE && std::memcmp(static_cast<const uint8_t*>(data) + 44, "SCRM", 4) == 0;
}

void I_InitS3M() {
  TAudioLock lock;
  source.state = S3MSTATE_IDLE;
}

void I_PlayS3M(const void* data, int32_t size) {
  if (!I_IsS3MModule(data, size)) {
    I_Warning("LoadS3M(): Unable to read module header\r\n");
    return;
  }
  // Copied before the lock is taken, to hold up the callback less. After the swap this vector
  // holds the old module, which is freed once the lock is gone.
  std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  {
    TAudioLock lock;
    std::swap(source.module, copy);
    s3m_init(&source.player, MIXER_RATE);
    s3m_load(&source.player, source.module.data(), size);
    s3m_start(&source.player);
    // Marks the block as used up, so nothing of the previous song is heard.
    source.blockused = S3M_BLOCKFRAMES;
    source.state = S3MSTATE_PLAYING;
  }
  I_SetMusicSource(&source);
}

void I_PauseS3M() {
  TAudioLock lock;
  if (Sounding(source.state)) source.state = S3MSTATE_PAUSE;
}

void I_ResumeS3M() {
  TAudioLock lock;
  // Only a paused song resumes; a stopped or idle one stays silent.
  if (source.state == S3MSTATE_PAUSE) source.state = S3MSTATE_RESUMED;
}

void I_StopS3M() {
  TAudioLock lock;
  // An idle source stays idle: it may not be pulled again.
  if (source.state != S3MSTATE_IDLE) source.state = S3MSTATE_STOP;
}

void I_SetS3MVolume(int32_t volume) {
  TAudioLock lock;
  source.gain = MOD_VolumeGain(volume);
}

void I_UpdateS3M() {}

void I_ShutDownS3M() {
  std::vector<uint8_t> old;
  {
    TAudioLock lock;
    s3m_stop(&source.player);
    // The player is stopped before its module goes, and the memory is freed after unlocking.
    std::swap(old, source.module);
    source.state = S3MSTATE_IDLE;
  }
}

TS3MMusicSource& I_S3MSource() { return source; }
