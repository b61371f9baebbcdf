// The sound layer on the capture device: lumps made in the test, frames
// pulled into memory, and a world of plain points for positioned sounds.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "sound/i_sound.h"
#include "sound/i_soundgain.h"
#include "sound/platform/i_audio.h"
#include "sound/s_channels.h"
#include "sound/s_worldview.h"
#include "sound_fixture.h"

// Stands for a map object: the fake view reads these fields.
struct TFakeObject {
  fixed_t x = 0;
  fixed_t y = 0;
  fixed_t z = 0;
  angle_t angle = 0;
  const mobj_t* Mobj() const { return reinterpret_cast<const mobj_t*>(this); }
};

// What the fake view answers.
struct TFakeWorld {
  const TFakeObject* console = nullptr;
  const TFakeObject* engine = nullptr;
  const TFakeObject* message = nullptr;
  int32_t episode = 1;
  int32_t map = 1;
  std::vector<int32_t> precached;
};

inline TFakeWorld FakeWorld;

inline const TSoundWorldView FakeView = {
    [](const mobj_t* mo, fixed_t& x, fixed_t& y, fixed_t& z) {
      const auto* o = reinterpret_cast<const TFakeObject*>(mo);
      x = o->x;
      y = o->y;
      z = o->z;
    },
    [](const mobj_t* mo) { return reinterpret_cast<const TFakeObject*>(mo)->angle; },
    [] { return FakeWorld.console ? FakeWorld.console->Mobj() : nullptr; },
    [] { return FakeWorld.engine ? FakeWorld.engine->Mobj() : nullptr; },
    [] { return FakeWorld.message ? FakeWorld.message->Mobj() : nullptr; },
    [] { return FakeWorld.episode; },
    [] { return FakeWorld.map; },
    [](TSoundMark mark) {
      for (int32_t sfx : FakeWorld.precached) mark(sfx);
    },
};

using TFrames = std::vector<std::pair<int16_t, int16_t>>;

class SoundDeviceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    M_ResetArgv();
    FakeWorld = TFakeWorld{};
    S_WorldView = nullptr;
    snd_channels = 64;
    sfx_volume = 15;
    // As at start-up: no lump is known yet.
    for (sfxinfo_t& sfx : S_SfxTable) sfx.lumpnum = -1;
    I_SetAudioBackend(I_CaptureAudioBackend());
    I_InitSound();
  }
  void TearDown() override {
    I_ShutDownSound();
    I_SetAudioBackend(nullptr);
    S_WorldView = nullptr;
    M_ResetArgv();
    sfx_volume = 14;
    music_volume = 8;
    snd_channels = 64;
    SoundTest::TearDown();
  }

  // A raw 11025 Hz lump of count samples of value for sound sfx.
  void InstallRawSound(int32_t sfx, size_t count, uint8_t value = 160) {
    InstallLumps({{"ds" + S_SfxTable[sfx].name, RawLump(11025, TBytes(count, value))}});
  }

  // What a centred sample of 160 (16-bit 8192) comes out as at the volume.
  static int16_t Level(int32_t volume) {
    int32_t left = 0;
    int32_t right = 0;
    I_SoundGains(volume, 128, left, right);
    return static_cast<int16_t>((8192 * left) >> 16);
  }

  static TFrames Pull(int32_t count) {
    std::vector<int16_t> raw(static_cast<size_t>(count) * 2);
    I_CaptureAudioFrames(raw.data(), count);
    TFrames frames;
    for (int32_t i = 0; i < count; i++) frames.emplace_back(raw[2 * i], raw[2 * i + 1]);
    return frames;
  }
};
