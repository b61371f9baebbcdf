// Music on the capture device: lumps made in the test, the music players
// started as at start-up, and frames pulled from the mixer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mod_writer.h"
#include "sound/i_music.h"
#include "sound/s_extmusic.h"
#include "sound/s_music.h"
#include "sound_device_fixture.h"

class MusicDeviceTest : public SoundDeviceTest {
 protected:
  void SetUp() override {
    SoundDeviceTest::SetUp();
    S_InitMusicTable();
    I_InitMusic();
    S_CreateExternalMusicCache();
    music_volume = 15;
  }
  void TearDown() override {
    S_InitMusicTable();
    I_ShutDownMusic();
    S_FreeExternalMusicCache();
    SoundDeviceTest::TearDown();
  }

  // The lumps after a first one, so that none is lump 0.
  void InstallMusic(std::vector<std::pair<std::string, TBytes>> lumps) {
    lumps.insert(lumps.begin(), {"FILLER", TBytes(4, 0)});
    InstallLumps(lumps);
  }

  // One pattern: the square sample played once on channel 0 at row 0.
  static TBytes OneNoteModule(int key = 856) {
    modfix::TModWriter w("M.K.", 4);
    w.AddSample(modfix::SquareSample());
    w.AddPattern();
    w.Set(0, 0, 0, {key, 1, 0, 0});
    return w.Bytes();
  }

  // The frames of a pull, flat (left, right, ...).
  static std::vector<int16_t> PullFlat(int32_t count) {
    std::vector<int16_t> raw(static_cast<size_t>(count) * 2);
    I_CaptureAudioFrames(raw.data(), count);
    return raw;
  }
  // The first count frames of entry n, heard from its start; stopped after.
  static std::vector<int16_t> Heard(int32_t n, int32_t count) {
    S_ChangeMusic(n, true);
    std::vector<int16_t> frames = PullFlat(count);
    S_StopMusic();
    return frames;
  }
  static void Append(std::vector<int16_t>& frames, const std::vector<int16_t>& more) {
    frames.insert(frames.end(), more.begin(), more.end());
  }
  static bool Silent(const std::vector<int16_t>& frames) {
    for (int16_t v : frames)
      if (v != 0) return false;
    return true;
  }
};
