/*
 * Plays a module as the mixer's music source. I_PlayMOD copies and checks the data, measures the
 * song and only then swaps the finished playback into the one shared player. From there the mixer
 * pulls: Render empties a block of 16384 frames, PlayBlock refills it, and FillBuffer cuts it from
 * the ticks MOD_GetAudio mixes. The player's state, gain and playback are shared with the audio
 * thread, so the game's calls change them under TAudioLock.
 */
#include "sound/i_modplayer.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"

namespace {

constexpr int32_t UNITGAIN = 65535;

TModMusicPlayer player;

}  // namespace

bool TModPlayback::LoadModule(const void* data, int32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < MOD_HEADERSIZE) {
    I_Warning("LoadModule(): Unable to read module header\r\n");
    return false;
  }
  // The header alone is enough to work out the whole length, which is why only its 1084 bytes were
  // required above.
  const int32_t length = MOD_FileLength(bytes, MOD_HEADERSIZE - 1);
  if (length == -1) {
    I_Warning("TModMusicPlayer.LoadModule(): Module format not supported\r\n");
    return false;
  }
  // A short file plays on, its last byte standing in for the rest.
  std::vector<uint8_t> copy(static_cast<size_t>(length), bytes[std::min(size, length) - 1]);
  std::memcpy(copy.data(), bytes, static_cast<size_t>(std::min(size, length)));
  if (size < length) I_Warning("TModMusicPlayer.LoadModule(): Module file has been truncated! Should be %d.\r\n", length);
  const int32_t error = MOD_Initialise(module, copy.data(), length - 1, 48000, false);
  if (error != 0) {
    I_Warning("TModMusicPlayer.LoadModule(): Unable to initialize replay! Error Code = %d\r\n", error);
    return false;
  }
  // Measuring steps the sequencer through the whole song and then returns it to the start, ready
  // to play.
  duration = remaining = MOD_SongDuration(module);
  // Marks the block as used up, so the first Render has to fill it.
  blockused = MOD_BLOCKFRAMES;
  mixframes_ = mixused_ = 0;
  return true;
}

// Ticks and blocks do not line up: at tempo 125 a tick has 960 frames, so a block takes 17 ticks
// and 64 frames of the next. The rest waits in mix_ for the following call.
void TModPlayback::FillBuffer(int16_t* out, int32_t n, int32_t gain) {
  int32_t done = 0;
  while (done < n) {
    if (mixused_ >= mixframes_) {
      mixframes_ = MOD_GetAudio(module, mix_);
      mixused_ = 0;
    }
    const int32_t take = std::min(n - done, mixframes_ - mixused_);
    std::copy_n(mix_.data() + 2 * mixused_, 2 * take, out + 2 * done);
    mixused_ += take;
    done += take;
  }
  if (gain >= UNITGAIN) return;
  // A gain of 34952 turns 1000 into 533. Gains here are below 65535, which keeps the product
  // within 32 bits.
  for (int32_t i = 0; i < 2 * n; i++) out[i] = static_cast<int16_t>((out[i] * gain) >> 16);
}

void TModPlayback::PlayBlock(int32_t gain) {
  if (remaining <= 0) remaining = duration;
  int32_t n = MOD_BLOCKFRAMES;
  if (remaining < MOD_BLOCKFRAMES) {
    std::fill(block.begin(), block.end(), int16_t{0});
    n = static_cast<int32_t>(remaining);
  }
  FillBuffer(block.data(), n, gain);
  // A song of 20000 frames fills one block, then gives 3616 frames and 12768 of silence, after
  // which the count starts over. The sequencer is not reset; it plays on from where the song's end
  // led it.
  remaining = n == remaining ? duration : remaining - n;
  blockused = 0;
}

void TModMusicPlayer::Render(int16_t* frames, int32_t count) {
  if (state == MODSTATE_STOP) state = MODSTATE_IDLE;
  const bool sounding = playback && (state == MODSTATE_PLAYING || state == MODSTATE_RESUMED);
  while (sounding && count > 0) {
    // Gain is applied as a block is rendered, so a new volume is heard only from the next block,
    // up to about a third of a second later.
    if (playback->blockused >= MOD_BLOCKFRAMES) playback->PlayBlock(gain);
    const int32_t take = std::min(count, MOD_BLOCKFRAMES - playback->blockused);
    std::copy_n(playback->block.data() + 2 * playback->blockused, 2 * take, frames);
    playback->blockused += take;
    frames += 2 * take;
    count -= take;
  }
  // Frames are left over only when nothing is sounding. The block and its position are kept, so a
  // resumed song continues at the exact frame.
  if (count > 0) std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
}

bool I_IsMODModule(const void* data, int32_t size) {
  return size > MOD_HEADERSIZE - 1 && MOD_FileLength(static_cast<const uint8_t*>(data), MOD_HEADERSIZE - 1) != -1;
}

void I_InitMOD() {
  TAudioLock lock;
  player.state = MODSTATE_IDLE;
  player.playback.reset();
}

void I_PlayMOD(const void* data, int32_t size) {
  auto next = std::make_unique<TModPlayback>();
  // Bad data is silence, not the end of the game.
  if (!next->LoadModule(data, size)) next.reset();
  {
    TAudioLock lock;
    // Loading was done before taking the lock, so the callback does not wait for it. The old
    // playback moves into next and is freed on return, after the lock is released. After a failed
    // load next is null, which silences the player.
    std::swap(player.playback, next);
    player.state = player.playback ? MODSTATE_PLAYING : MODSTATE_IDLE;
  }
  I_SetMusicSource(&player);
}

void I_PauseMOD() {
  TAudioLock lock;
  if (player.state == MODSTATE_PLAYING || player.state == MODSTATE_RESUMED) player.state = MODSTATE_PAUSE;
}

void I_ResumeMOD() {
  TAudioLock lock;
  if (player.state == MODSTATE_PAUSE) player.state = MODSTATE_RESUMED;
}

void I_StopMOD() {
  TAudioLock lock;
  // The next Render turns this into idle. I_ResumeMOD acts only on a paused song, so a stopped one
  // has to be started by I_PlayMOD.
  player.state = MODSTATE_STOP;
}

void I_SetMODVolume(int32_t volume) {
  TAudioLock lock;
  player.gain = MOD_VolumeGain(volume);
}

void I_UpdateMOD() {}

void I_ShutDownMOD() {
  std::unique_ptr<TModPlayback> old;
  {
    TAudioLock lock;
    // Taken out under the lock but freed on return, once the lock is released and the mixer no
    // longer has this source.
    std::swap(old, player.playback);
    player.state = MODSTATE_IDLE;
  }
  I_SetMusicSource(nullptr);
}

TModMusicPlayer& I_MODPlayer() { return player; }
