// MOD music from the music change to the mixed frames on the capture device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/m_sha1.h"
#include "Base/z_zone.h"
#include "music_fixture.h"
#include "sample_modules.h"
#include "sound/i_modplayer.h"

namespace {

constexpr int32_t INTRO = 38;

class ModMusic : public MusicDeviceTest {
 protected:
  void InstallIntro() {
    const TBytes& intro = SampleModule("D_INTRO");
    // The frame values and lengths below belong to this very module, so a changed sample should
    // fail here first. A failed ASSERT leaves only this method; the test goes on.
    ASSERT_EQ(intro.size(), 3164u);
    InstallMusic({{"D_INTRO", intro}});
  }
};

TEST_F(ModMusic, TheSampleIntroOpensWithItsSquareNote) {
  InstallIntro();
  struct Case {
    int32_t volume;
    // At volume 8 the gain is 34952 of 65536: 3060 becomes 1631.99, which shows as 1631 above zero
    // and -1632 below, so it rounds down. The left side is about four times the right, as the
    // first channel's pan of 51 gives 204 to 51.
    TFrames expected;  // at frames 0, 1, 2, 25, 26, 184, 185, 186, 959
  } const cases[] = {
      {15, {{0, 0}, {119, 29}, {239, 59}, {2988, 746}, {3060, 764}, {3060, 764}, {1530, 382}, {-3060, -764},
            {-3060, -764}}},
      {8, {{0, 0}, {63, 15}, {127, 31}, {1593, 397}, {1631, 407}, {1631, 407}, {815, 203}, {-1632, -408},
           {-1632, -408}}},
  };
  // Frames 0 to 26 climb in a ramp of about 119 a frame. At 185 the square turns over: a quarter
  // and a half of 3060 less a quarter leave 1530.
  const int32_t at[] = {0, 1, 2, 25, 26, 184, 185, 186, 959};
  for (const Case& c : cases) {
    music_volume = c.volume;
    S_ChangeMusic(INTRO, false);
    ASSERT_EQ(I_MusicState(), MUSICSTATE_MOD);
    const TFrames frames = Pull(960);
    for (size_t i = 0; i < std::size(at); i++) EXPECT_EQ(frames[at[i]], c.expected[i]) << "volume " << c.volume << " frame " << at[i];
    for (int32_t f = 27; f < 184; f++) ASSERT_EQ(frames[f], c.expected[4]) << "volume " << c.volume << " frame " << f;
    S_StopMusic();
  }
}

TEST_F(ModMusic, TheIntroLasts45Blocks) {
  InstallIntro();
  S_PlayMusicOnce(INTRO);
  ASSERT_NE(I_MODPlayer().playback, nullptr);
  // Two patterns of four channels, the 1084 header bytes and 32 sample bytes make 3164, the size
  // of the lump.
  EXPECT_EQ(MOD_FileLength(SampleModule("D_INTRO").data(), MOD_HEADERSIZE - 1), 4 * 256 * 2 + 1084 + 32);
  EXPECT_EQ(I_MODPlayer().playback->duration, 128 * 6 * 960);
  // 737280 frames fill 45 blocks of 16384 with nothing left over; the next test has the other
  // case.
  EXPECT_EQ(I_MODPlayer().playback->duration, 45 * MOD_BLOCKFRAMES);
}

TEST_F(ModMusic, AOnePatternSongEndsInsideABlockAndStartsAgain) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  S_ChangeMusic(1, true);
  ASSERT_EQ(I_MODPlayer().playback->duration, 368640);
  const std::vector<int16_t> first = PullFlat(MOD_BLOCKFRAMES);
  // Blocks 2 to 22, so that the next pull is block 23: 22 * 16384 = 360448 frames are gone and
  // 8192 of the 368640 remain. Indexes are doubled for the two sides of a frame.
  for (int block = 2; block < 23; block++) PullFlat(MOD_BLOCKFRAMES);
  const std::vector<int16_t> last = PullFlat(MOD_BLOCKFRAMES);
  EXPECT_FALSE(Silent(std::vector<int16_t>(last.begin(), last.begin() + 2 * 8192))) << "8192 frames of music";
  EXPECT_TRUE(Silent(std::vector<int16_t>(last.begin() + 2 * 8192, last.end()))) << "then 8192 of silence";
  const std::vector<int16_t> again = PullFlat(MOD_BLOCKFRAMES);
  // The ramp of the first frames starts from the previous tick's tail.
  EXPECT_TRUE(std::equal(first.begin() + 2 * 26, first.end(), again.begin() + 2 * 26));
}

TEST_F(ModMusic, VolumeZeroIsSilenceWhileTheSongGoesOn) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  const std::vector<int16_t> two = Heard(1, 2 * MOD_BLOCKFRAMES);
  // The second block only: a song that stood still at volume zero would give the first one
  // instead.
  const std::vector<int16_t> reference(two.begin() + 2 * MOD_BLOCKFRAMES, two.end());
  S_SetMusicVolume(0);
  S_ChangeMusic(1, true);
  EXPECT_TRUE(Silent(PullFlat(MOD_BLOCKFRAMES)));
  S_SetMusicVolume(15);
  EXPECT_EQ(PullFlat(MOD_BLOCKFRAMES), reference) << "the volume takes effect at the next block";
}

TEST_F(ModMusic, PauseResumeAndStopActAtTheNextCallback) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  const std::vector<int16_t> reference = Heard(1, 3000);
  S_ChangeMusic(1, true);
  std::vector<int16_t> heard = PullFlat(1000);
  S_PauseMusic();
  EXPECT_TRUE(S_MusicPaused());
  EXPECT_TRUE(Silent(PullFlat(500)));
  S_ResumeMusic();
  EXPECT_FALSE(S_MusicPaused());
  Append(heard, PullFlat(2000));
  EXPECT_EQ(heard, reference) << "paused frames are not lost";

  const musicinfo_t* music = S_GetMusicInfo(1);
  // Taken before the stop, which clears the pointer in the entry while the block itself stays in
  // the zone.
  void* data = music->data;
  S_PauseMusic();
  S_StopMusic();
  EXPECT_TRUE(S_MusicPaused()) << "the flag survives the stop";
  EXPECT_EQ(S_CurrentMusic(), 0);
  EXPECT_EQ(music->data, nullptr);
  EXPECT_EQ(music->handle, nullptr);
  EXPECT_EQ(Z_BlockInfo(data).tag, ZONE_CACHE) << "the lump stays cached, purgeable";
  EXPECT_TRUE(Silent(PullFlat(500)));
  // Read after the pull, because the stop reaches the player in the device callback.
  EXPECT_EQ(I_MODPlayer().state, MODSTATE_IDLE);
  S_StartLevel();
  EXPECT_FALSE(S_MusicPaused());
}

TEST_F(ModMusic, AnEntryOfTheSameNameKeepsTheMusicRunning) {
  InstallMusic({{"D_E1M5", OneNoteModule()}});
  const std::vector<int16_t> reference = Heard(5, 3000);
  S_ChangeMusic(5, true);
  std::vector<int16_t> heard = PullFlat(1000);
  // Both entries name D_E1M5, so the change must neither restart the song nor become the current
  // entry.
  S_ChangeMusic(31, true);  // the fourth episode's map 4 plays e1m5
  EXPECT_EQ(S_CurrentMusic(), 5);
  Append(heard, PullFlat(2000));
  EXPECT_EQ(heard, reference);
}

TEST_F(ModMusic, ANewSongReplacesThePlayingOneAtOnce) {
  InstallMusic({{"D_E1M1", OneNoteModule(856)}, {"D_E1M2", OneNoteModule(428)}});
  const std::vector<int16_t> reference = Heard(2, 1000);
  S_ChangeMusic(1, true);
  // Well inside the first block of 16384: what is left of it must be dropped, not played out
  // before the new song.
  PullFlat(700);
  S_ChangeMusic(2, true);
  EXPECT_EQ(PullFlat(1000), reference);
}

TEST_F(ModMusic, ThePlayerWorksOnItsOwnCopy) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  const std::vector<int16_t> reference = Heard(1, 2000);
  S_ChangeMusic(1, true);
  // What happens to the lump's block later does not reach the player.
  const musicinfo_t* music = S_GetMusicInfo(1);
  // Done before the first pull, so all 2000 frames are heard after the lump is wiped.
  std::memset(music->data, 0, static_cast<size_t>(W_LumpLength(music->lumpnum)));
  EXPECT_EQ(PullFlat(2000), reference);
}

TEST_F(ModMusic, BadModulesWarnAndAreSilent) {
  TBytes truncated = OneNoteModule();
  // Index size - 11 is the last byte left once ten are cut.
  const uint8_t lastbyte = truncated[truncated.size() - 11];
  truncated.resize(truncated.size() - 10);
  TBytes unsupported = OneNoteModule();
  std::memcpy(&unsupported[1080], "33CH", 4);
  struct Case {
    const char* what;
    TBytes data;
    const char* warning;
    bool plays;
  } const cases[] = {
      {"short header", TBytes(1083, 1), "I_Warning: LoadModule(): Unable to read module header\r\n", false},
      {"no channels", unsupported, "I_Warning: TModMusicPlayer.LoadModule(): Module format not supported\r\n", false},
      {"truncated", truncated,
       "I_Warning: TModMusicPlayer.LoadModule(): Module file has been truncated! Should be 2140.\r\n", true},
  };
  // The truncated module has to stay last: the check after the loop reads the playback it leaves
  // behind.
  for (const Case& c : cases) {
    TCapturePrint capture;
    I_PlayMOD(c.data.data(), static_cast<int32_t>(c.data.size()));
    EXPECT_EQ(capture.Text(), c.warning) << c.what;
    EXPECT_EQ(I_MODPlayer().playback != nullptr, c.plays) << c.what;
    EXPECT_EQ(Silent(PullFlat(960)), !c.plays) << c.what;
  }
  // The copy's missing bytes repeat the last one read.
  const TInstrument& ins = I_MODPlayer().playback->module.instruments[1];
  ASSERT_EQ(ins.data.size(), 33u);
  // The 32 sample bytes lost their last ten, 22 to 31; the 33rd is the extra one past the end.
  for (size_t i = 22; i < 32; i++) EXPECT_EQ(static_cast<uint8_t>(ins.data[i]), lastbyte) << i;
}

TEST_F(ModMusic, TheSampleModulesPlayAsMOD) {
  struct Case {
    const char* lump;
    int32_t entry;
  } const cases[] = {{"D_INTRO", INTRO}, {"D_E1M1", 1}, {"D_E1M2", 2}};
  for (const Case& c : cases) {
    const TBytes& bytes = SampleModule(c.lump);
    ASSERT_FALSE(bytes.empty()) << c.lump;
    InstallMusic({{c.lump, bytes}});
    TCapturePrint capture;
    S_ChangeMusic(c.entry, true);
    EXPECT_EQ(capture.Text(), "") << c.lump;
    EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD) << c.lump;
    EXPECT_FALSE(Silent(PullFlat(48000))) << c.lump;
    S_StopMusic();
  }
}

TEST_F(ModMusic, FirstSecondOfE1M1AtVolume8) {
  const TBytes& e1m1 = SampleModule("D_E1M1");
  ASSERT_FALSE(e1m1.empty());
  InstallMusic({{"D_E1M1", e1m1}});
  music_volume = 8;
  S_ChangeMusic(1, true);
  const std::vector<int16_t> second = PullFlat(48000);
  EXPECT_FALSE(Silent(second));
  // Two bytes a value. The hash pins each value of the second, so a change to the mixing, the gain
  // or the rounding shows here even when the ear would miss it.
  EXPECT_EQ(SHA1HexText(SHA1BufferText(second.data(), static_cast<int64_t>(second.size() * 2))),
            "a66478a2b19d3793a55e8ac24e223500088165e4");
}

}  // namespace
