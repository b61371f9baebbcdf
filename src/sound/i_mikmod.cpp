/*
 * Plays module music through libmikmod and hands S3M modules to the separate replayer when the
 * library cannot take them. I_MikPlay makes that choice for each module and records it in
 * ownreplayer, which the pause, resume, stop and volume calls then follow. On the library's path
 * the mixer pulls sound from source, whose module pointer is null when nothing is loaded.
 * I_InitMik has to succeed before that path is used.
 */
#include "sound/i_mikmod.h"

#include <mikmod.h>

#include <algorithm>

#include "Base/i_error.h"
#include "sound/i_mixer.h"
#include "sound/i_music.h"
#include "sound/i_s3mmusic.h"
#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"

namespace {

// The library's player volume (0..128) for music volumes 1..15.
constexpr int32_t VOLUMES[16] = {0, 9, 17, 26, 34, 43, 51, 60, 68, 77, 85, 94, 102, 111, 119, 127};

class TMikMusicSource : public TMusicSource {
 public:
  void Render(int16_t* frames, int32_t count) override {
    if (module && Player_Active() && !Player_Paused()) {
      // Four bytes a frame hold only because I_InitMik asks for 16-bit stereo.
      VC_WriteBytes(reinterpret_cast<SBYTE*>(frames), static_cast<ULONG>(count) * 4);
    } else {
      std::fill(frames, frames + 2 * static_cast<int64_t>(count), int16_t{0});
    }
  }

  MODULE* module = nullptr;
};

TMikMusicSource source;
MDRIVER* driver = nullptr;
bool available = false;
// The current S3M module went to the own replayer.
bool ownreplayer = false;

// The caller must hold the device lock. The pointer is cleared so that Render and the control
// calls cannot reach the freed module.
void FreeModule() {
  if (!source.module) return;
  Player_Stop();
  Player_Free(source.module);
  source.module = nullptr;
}

// Whether the requests go to the own replayer.
bool OwnReplayer(int32_t kind) { return ownreplayer || (!available && kind == MUSICSTATE_S3M); }

}  // namespace

void I_InitMik() {
  TAudioLock lock;
  // A second call does nothing once the library runs; after a failed start it tries again.
  if (available) return;
  MDRIVER* output = driver ? driver : &drv_nos;
  // The library keeps its lists for the run and loops on a second entry.
  if (MikMod_DriverFromAlias(output->Alias) == 0) MikMod_RegisterDriver(output);
  static bool loaders = false;
  if (!loaders) MikMod_RegisterAllLoaders();
  loaders = true;
  // The device, rate and mode are globals that MikMod_Init reads, so they are set first.
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias(output->Alias));
  md_mixfreq = MIXER_RATE;
  md_mode = DMODE_STEREO | DMODE_16BITS | DMODE_SOFT_MUSIC | DMODE_INTERP;
  if (MikMod_Init("") != 0) {
    I_Warning("I_InitMik(): %s\r\n", MikMod_strerror(MikMod_errno));
    return;
  }
  available = true;
}

void I_ShutDownMik() {
  {
    TAudioLock lock;
    FreeModule();
    if (available) MikMod_Exit();
    available = false;
    ownreplayer = false;
  }
  // Runs after the lock is released; until then source has no module and renders silence.
  I_SetMusicSource(nullptr);
}

void I_MikPlay(const void* data, int32_t size, int32_t kind) {
  MODULE* module = nullptr;
  {
    TAudioLock lock;
    FreeModule();
    if (available) {
      // A module that does not load is damaged; the library stays on.
      module = Player_LoadMem(static_cast<const char*>(data), size, 64, 0);
    }
    if (module) {
      // Makes the song start over at its end.
      module->wrap = 1;
      Player_Start(module);
      source.module = module;
    }
  }
  // An S3M that did not load goes to the replayer, whether the library is off or refused the data.
  // An IT or XM in the same case ends in the last branch, with no music source.
  ownreplayer = !module && kind == MUSICSTATE_S3M;
  if (module) {
    I_StopS3M();
    I_SetMusicSource(&source);
  } else if (ownreplayer) {
    I_PlayS3M(data, size);
  } else {
    I_StopS3M();
    I_SetMusicSource(nullptr);
  }
}

void I_PauseMik(int32_t kind) {
  if (OwnReplayer(kind)) return I_PauseS3M();
  TAudioLock lock;
  // The library only offers a toggle, so the state is checked first; a second pause would
  // otherwise resume the song.
  if (source.module && !Player_Paused()) Player_TogglePause();
}

void I_ResumeMik(int32_t kind) {
  if (OwnReplayer(kind)) return I_ResumeS3M();
  TAudioLock lock;
  if (source.module && Player_Paused()) Player_TogglePause();
}

void I_StopMik(int32_t kind) {
  if (OwnReplayer(kind)) return I_StopS3M();
  TAudioLock lock;
  // The module stays loaded until the next I_MikPlay or I_ShutDownMik; Render gives silence as the
  // player is no longer active.
  if (source.module) Player_Stop();
}

void I_SetMikVolume(int32_t volume, int32_t kind) {
  if (OwnReplayer(kind)) return I_SetS3MVolume(volume);
  TAudioLock lock;
  // The clamp turns volume 0 into 1, which is 9 for the library; volume 8 gives 68.
  if (source.module) Player_SetVolume(static_cast<SWORD>(VOLUMES[std::clamp(volume, 1, 15)]));
}

// The mixer pulls the frames.
void I_UpdateMik(int32_t) {}

bool I_MikAvailable() { return available; }

bool I_MikPlaying() {
  TAudioLock lock;
  return source.module && Player_Active() && !Player_Paused();
}

// Only stored here; a library already running keeps its driver until it is shut down and started
// again.
void I_SetMikDriver(MDRIVER* output) { driver = output; }
