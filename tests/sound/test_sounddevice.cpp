// The device layer: gain laws, the mixed frames, slots and handles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sound/i_mixer.h"
#include "sound/i_soundgain.h"
#include "sound_device_fixture.h"

namespace {

// The length is left at its default, because the mixer's Load is given the size in bytes
// separately.
sfxformat_t Pcm(uint8_t bits, uint8_t channels, int32_t rate) {
  sfxformat_t format;
  format.formattag = WAVE_FORMAT_PCM;
  format.bitspersample = bits;
  format.channels = channels;
  format.samplespersec = rate;
  return format;
}

}  // namespace

TEST(SoundGain, VolumeAndPanLawsInHundredthsOfADecibel) {
  // Indexed by volume, 0 to 15, so the last entry is no attenuation at all.
  const int32_t attenuation[16] = {-9961, -7461, -6211, -4961, -4102, -3321, -2618, -2149,
                                   -1680, -1290, -977,  -743,  -430,  -274,  -118,  0};
  for (int32_t v = 0; v < 16; v++) EXPECT_EQ(I_VolumeAttenuation(v), attenuation[v]) << v;
  // A negative pan turns the right side down and a positive one the left. 128 is the centre, and
  // the two ends are not mirror images: -1250 against 3711.
  const struct {
    int32_t separation, pan;
  } pans[] = {{0, -1250}, {32, -1171}, {96, -546}, {128, 0}, {160, 703}, {224, 2578}, {255, 3711}};
  for (const auto& p : pans) EXPECT_EQ(I_SeparationPan(p.separation), p.pan) << p.separation;
  // Unity gain is 65536. -1680 stands for -16.8 dB, a factor of about 0.1445, which gives 9473.
  EXPECT_EQ(I_MillibelGain(0), 65536);
  EXPECT_EQ(I_MillibelGain(-1680), 9473);
  // The pan lowers only the far side.
  int32_t left = 0;
  int32_t right = 0;
  I_SoundGains(15, 0, left, right);
  EXPECT_EQ(left, 65536);
  EXPECT_EQ(right, I_MillibelGain(-1250));
  I_SoundGains(15, 255, left, right);
  EXPECT_EQ(left, I_MillibelGain(-3711));
  EXPECT_EQ(right, 65536);
}

TEST(SoundMixer, RefusesFormatsItCannotPlay) {
  const sfxformat_t good = Pcm(16, 2, 44100);
  EXPECT_TRUE(TMixer::Accepts(good));
  // Each row has one field that the mixer refuses, with the others at values it can play, so a
  // failure points to one check.
  const struct {
    const char* what;
    uint16_t tag;
    uint8_t bits, channels;
    int32_t rate;
  } bad[] = {{"not PCM", 3, 16, 1, 11025},     {"24-bit", 1, 24, 1, 11025}, {"three channels", 1, 8, 3, 11025},
             {"rate too low", 1, 8, 1, 99},    {"rate too high", 1, 8, 1, 200001}};
  for (const auto& b : bad) {
    sfxformat_t f = good;
    f.formattag = b.tag;
    f.bitspersample = b.bits;
    f.channels = b.channels;
    f.samplespersec = b.rate;
    EXPECT_FALSE(TMixer::Accepts(f)) << b.what;
  }
}

TEST(SoundMixer, InterpolatesStereoSamplesHoldingTheLast) {
  const sfxformat_t f = Pcm(16, 2, 24000);  // two output frames per source frame
  const int16_t samples[] = {0, 1000, 2000, -1000};
  TMixer mixer;
  ASSERT_TRUE(mixer.Load(5, f, samples, sizeof(samples)));
  mixer.Play(5, MIXER_UNITGAIN, MIXER_UNITGAIN);
  int16_t out[10] = {};
  mixer.Mix(out, 5);
  // Output frame 0 is the first source frame, and frame 1 lies halfway to the second: (0 + 2000) /
  // 2 = 1000 and (1000 - 1000) / 2 = 0. Frame 2 is the second source frame. Frame 3 has no next
  // one to blend with and repeats it. Frame 4 is past the end, so it is silent and the voice is
  // over.
  const int16_t expected[10] = {0, 1000, 1000, 0, 2000, -1000, 2000, -1000, 0, 0};
  for (int i = 0; i < 10; i++) EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_FALSE(mixer.Playing(5));
}

TEST(SoundMixer, ClampsTheSumTo16Bits) {
  const sfxformat_t f = Pcm(8, 1, 48000);
  // In 16 bits 255 is 32512 and 0 is -32768. Three voices add up to 97536 and -98304, both out of
  // range; without clamping the first would wrap round to 32000.
  const uint8_t loud[4] = {255, 255, 0, 0};
  TMixer mixer;
  for (int32_t v = 0; v < 3; v++) {
    ASSERT_TRUE(mixer.Load(v, f, loud, 4));
    mixer.Play(v, MIXER_UNITGAIN, MIXER_UNITGAIN);
  }
  int16_t out[8] = {};
  mixer.Mix(out, 4);
  // Two values make a frame, so out[4] is the left side of frame 2, the first one taken from a 0
  // sample.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[4], -32768);
}

TEST_F(SoundDeviceTest, MixesARawLumpAtItsVolumeAndSeparation) {
  InstallRawSound(1, 1000);
  // The left and right columns are 8192 times the gain of each side. Volume 8 has gain 9473, and
  // 8192 * 9473 / 65536 = 1184.
  const struct {
    int32_t volume, separation;
    int16_t left, right;
  } rows[] = {{15, 128, 8192, 8192}, {15, 0, 8192, 1942}, {15, 223, 437, 8192}, {8, 128, 1184, 1184},
              {14, 128, 7151, 7151}};
  for (const auto& r : rows) {
    const int32_t handle = I_StartSound(1, r.volume, r.separation, 128, 64);
    EXPECT_TRUE(I_SoundIsPlaying(handle));
    const TFrames frames = Pull(4400);
    for (size_t i = 0; i < frames.size(); i++) {
      // 1000 samples at 11025 Hz last 4353.7 frames at 48000 Hz, so the 4354th is the last with
      // sound. Pulling 4400 also ends the sound before the next row starts.
      const auto want = i < 4354 ? std::make_pair(r.left, r.right) : std::make_pair(int16_t{0}, int16_t{0});
      ASSERT_EQ(frames[i], want) << "volume " << r.volume << " separation " << r.separation << " frame " << i;
    }
    EXPECT_FALSE(I_SoundIsPlaying(handle));
  }
}

TEST_F(SoundDeviceTest, SlotsGoHighestEmptyFirstThenToTheOldest) {
  InstallRawSound(1, 1000);
  const int32_t first = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_EQ(I_SoundSlot(first), 63);
  int32_t last = first;
  // No frames are pulled in this test, so no copy can end and each start needs a slot of its own,
  // from 63 down to 0.
  for (int32_t i = 1; i < NUMSOUNDSLOTS; i++) last = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_EQ(I_SoundSlot(last), 0) << "slot 0 the only empty one";
  // Handles grow with each start, so the smallest one marks the oldest sound. Its handle then
  // belongs to no slot, and asking for it gives -1.
  const int32_t replacing = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_EQ(I_SoundSlot(replacing), 63) << "the smallest handle's slot";
  EXPECT_EQ(I_SoundSlot(first), -1);
  EXPECT_FALSE(I_SoundIsPlaying(first));
}

TEST_F(SoundDeviceTest, AnEndedSoundIsRestartedInItsSlotAPlayingOneTakesAnother) {
  InstallRawSound(1, 100);
  const int32_t a = I_StartSound(1, 15, 128, 128, 64);
  const int32_t b = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_EQ(I_SoundSlot(a), 63);
  EXPECT_EQ(I_SoundSlot(b), 62);
  // 100 samples last about 436 frames, so both copies have ended by now.
  Pull(1000);
  const int32_t c = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_GT(c, b);
  // The search for an ended copy goes up from slot 0 and meets 62 before 63. The slot is used
  // again, but the handle is new.
  EXPECT_EQ(I_SoundSlot(c), 62) << "the first ended copy in index order";
  EXPECT_TRUE(I_SoundIsPlaying(c));
  I_StopSound(c);
  EXPECT_FALSE(I_SoundIsPlaying(c));
  EXPECT_EQ(Pull(1), (TFrames{{0, 0}}));
}

TEST_F(SoundDeviceTest, MovesAPlayingSoundsGains) {
  InstallRawSound(1, 1000);
  const int32_t handle = I_StartSound(1, 15, 128, 128, 64);
  // No frame has been mixed since the start, so the very first one must have the new gain.
  I_UpdateSoundParams(handle, 8, 128, 128);
  EXPECT_EQ(Pull(1), (TFrames{{1184, 1184}}));
}

TEST_F(SoundDeviceTest, ZeroLengthAndUnplayableSoundsWarn) {
  InstallLumps({{"dspistol", RawLump(11025, {})},
                {"dsshotgn", Wave({.bits = 24}, TBytes(30, 1))}});
  // An empty lump and an unplayable one fail differently. The first returns a handle that is not
  // playing and leaves the counter alone, the second returns 0. Here the lump itself is at fault,
  // so there is no other source to turn to.
  TCapturePrint capture;
  const int32_t h1 = I_StartSound(1, 15, 128, 128, 64);
  const int32_t h2 = I_StartSound(1, 15, 128, 128, 64);
  EXPECT_EQ(h1, h2) << "the counter does not move";
  EXPECT_FALSE(I_SoundIsPlaying(h1));
  EXPECT_EQ(capture.Text(), std::string("I_Warning: I_StartSound(): Sound 1(") + S_SfxTable[1].name +
                                ") has zero length.\r\n" + "I_Warning: I_StartSound(): Sound 1(" +
                                S_SfxTable[1].name + ") has zero length.\r\n");
  capture.Clear();
  EXPECT_EQ(I_StartSound(2, 15, 128, 128, 64), 0);
  EXPECT_EQ(capture.Text(), std::string("I_Warning: I_StartSound(): CreateSoundBuffer() failed, result = -1. "
                                        "Sound id = 2 (") +
                                S_SfxTable[2].name + ").\r\n");
}

TEST_F(SoundDeviceTest, WithoutSoundHandlesCountAndNothingPlays) {
  // The fixture has already started sound, so it is shut down for I_InitSound to run again with
  // the new parameters.
  I_ShutDownSound();
  M_AddParam("mox");
  M_AddParam("-nosound");
  I_InitSound();
  InstallRawSound(1, 1000);
  const int32_t first = I_StartSound(1, 15, 128, 128, 64);
  for (int32_t i = 1; i < 4; i++) {
    const int32_t handle = I_StartSound(1, 15, 128, 128, 64);
    // The counter moves on although nothing plays, so callers still get a different handle for
    // each start.
    EXPECT_EQ(handle, first + i);
    EXPECT_FALSE(I_SoundIsPlaying(handle));
  }
  EXPECT_EQ(Pull(1), (TFrames{{0, 0}}));
}

TEST_F(SoundDeviceTest, ARefusedDeviceLeavesSoundOffWithTheReason) {
  I_ShutDownSound();
  // Static because the pointer stays set after the test body returns, and the backend must still
  // exist then.
  static const TAudioBackend refusing = {
      [](TAudioRender, std::string& reason) {
        // This text ends up at the end of the message that I_InitSound prints.
        reason = "no card";
        return false;
      },
      [] {}, [] {}, [] {}};
  I_SetAudioBackend(&refusing);
  InstallRawSound(1, 1000);
  TCapturePrint capture;
  I_InitSound();
  EXPECT_EQ(capture.Text(), "I_InitSound(): SDL_OpenAudioDevice Failed, no card\r\n");
  // A refused device is not fatal: starting a sound still returns a handle, and that handle
  // reports as not playing.
  EXPECT_FALSE(I_SoundIsPlaying(I_StartSound(1, 15, 128, 128, 64)));
}
