// Sounds started and stopped on the main thread while SDL's (dummy) device
// mixes them on its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/i_sound.h"
#include "sound/platform/i_audio.h"
#include "sound_fixture.h"

class SoundDeviceThreads : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Headless with no driver named: SDL's dummy one.
    unsetenv("SDL_AUDIODRIVER");
    I_SetAudioBackend(nullptr);
    I_InitSound();
  }
  void TearDown() override {
    I_ShutDownSound();
    SoundTest::TearDown();
  }
};

TEST_F(SoundDeviceThreads, StartsAndStopsWhileTheDeviceMixes) {
  InstallLumps({{"dspistol", RawLump(11025, TBytes(20000, 200))}, {"dsshotgn", RawLump(22050, TBytes(500, 60))}});
  for (int32_t round = 0; round < 20; round++) {
    std::vector<int32_t> handles;
    for (int32_t i = 0; i < NUMSOUNDSLOTS; i++) {
      const int32_t handle = I_StartSound(1 + (i & 1), 15, (i * 4) & 255, 128, 64);
      ASSERT_GT(handle, 0);
      handles.push_back(handle);
      if (i == 0) EXPECT_TRUE(I_SoundIsPlaying(handle)) << "the device is open";
      I_UpdateSoundParams(handle, i & 15, 128, 128);
    }
    for (int32_t handle : handles) {
      I_SoundIsPlaying(handle);
      I_StopSound(handle);
      EXPECT_FALSE(I_SoundIsPlaying(handle));
    }
  }
}
