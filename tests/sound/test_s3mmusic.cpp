// S3M, IT and XM music from the music change to the mixed frames on the
// capture device: through libmikmod, and through the own S3M replayer when
// the library is off or cannot load the module.
#include <gtest/gtest.h>
#include <mikmod.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/m_wholefile.h"
#include "music_fixture.h"
#include "s3m_writer.h"
#include "sound/i_mikmod.h"
#include "sound/i_s3mmusic.h"

namespace {

// Frames in one second at the device's rate.
constexpr int32_t SECOND = 48000;

// A driver whose start fails as a missing device's would.
MDRIVER Refusing() {
  // Copying the silent driver fills in the callbacks that are not replaced here. The copied link
  // to a next driver is cleared, so that this one stands alone.
  MDRIVER d = drv_nos;
  d.next = nullptr;
  d.Name = "Refusing";
  d.Alias = "refusing";
  d.Init = [] {
    // A driver reports failure by a nonzero return, and the reason by MikMod_errno; MikModOff
    // expects the text of this very code in the warning.
    MikMod_errno = MMERR_OPENING_AUDIO;
    return 1;
  };
  return d;
}
// Kept for the whole run, because MikModOff passes on its address and not a copy.
MDRIVER refusing = Refusing();

s3mfix::TBytes OneNoteS3M() {
  s3mfix::TS3MWriter w;
  w.AddInstrument();
  w.AddPattern();
  w.Set(0, 0, 0, {0x40, 1});
  return w.Bytes();
}

// Two patterns with a note on every other row: 15.36 s of sound.
s3mfix::TBytes TwoPatternXM() {
  std::vector<std::pair<int, uint8_t>> notes;
  for (int row = 0; row < 64; row += 2) notes.push_back({row, 49});
  std::vector<int8_t> sample(2000);
  // A square wave of 32 samples a period: 16 at -100, then 16 at 100. It is loud enough for the
  // Rms limits below.
  for (size_t i = 0; i < sample.size(); i++) sample[i] = (i / 16) % 2 ? 100 : -100;
  return s3mfix::XMModule({notes, notes}, sample);
}

double Rms(const std::vector<int16_t>& frames) {
  double sum = 0;
  for (int16_t v : frames) sum += static_cast<double>(v) * v;
  // An empty pull counts as silence, which also avoids a division by zero.
  return frames.empty() ? 0 : std::sqrt(sum / static_cast<double>(frames.size()));
}

// pingus-data's modules; empty when the package is not installed.
s3mfix::TBytes PingusModule(const char* name) {
  const std::string path = std::string("/usr/share/games/pingus/data/music/") + name;
  return std::filesystem::exists(path) ? M_ReadFileBytes(path) : s3mfix::TBytes{};
}

class S3MMusic : public MusicDeviceTest {
 protected:
  void TearDown() override {
    // After the music is shut down, the driver choice is cleared, so that the next test does not
    // inherit the refusing one.
    MusicDeviceTest::TearDown();
    I_SetMikDriver(nullptr);
  }
  // Starts the music again with the library refusing to start.
  void MikModOff() {
    // The fixture has music running already, and the driver is chosen at the start of the library;
    // hence shut down, set the driver, start again.
    I_ShutDownMusic();
    I_SetMikDriver(&refusing);
    TCapturePrint capture;
    I_InitMusic();
    EXPECT_EQ(capture.Text(), std::string("I_Warning: I_InitMik(): ") + MikMod_strerror(MMERR_OPENING_AUDIO) + "\r\n");
    EXPECT_FALSE(I_MikAvailable());
  }
  // The first 5761 frames of the one-note module: its note, then silence.
  static void ExpectOneNote(const TFrames& frames, int16_t loud) {
    // The module's one channel sounds on the left only. Its row lasts 6 ticks of 960 frames, so
    // frame 5760 already belongs to the next row.
    for (int f = 0; f <= 5736; f++) ASSERT_EQ(frames[f], std::make_pair(loud, int16_t{0})) << f;
    for (int f = 5737; f < 5760; f++) ASSERT_EQ(frames[f], std::make_pair(int16_t{0}, int16_t{0})) << f;
  }
};

TEST_F(S3MMusic, MikModOffPlaysS3MThroughTheOwnReplayer) {
  MikModOff();
  InstallMusic({{"D_E1M1", OneNoteS3M()}, {"D_E1M2", TwoPatternXM()}});
  struct Case {
    int32_t volume;
    // The expected left sample. At volume 8 of 15 it is 4096 * 8 / 15 = 2184, rounded down.
    int16_t loud;
  } const cases[] = {{15, 4096}, {8, 2184}};
  for (const Case& c : cases) {
    music_volume = c.volume;
    S_ChangeMusic(1, true);
    ASSERT_EQ(I_MusicState(), MUSICSTATE_S3M);
    ExpectOneNote(Pull(5761), c.loud);
    S_StopMusic();
  }

  S_ChangeMusic(1, true);
  // The same 3000 frames without a pause, to compare with 1000 before a pause and 2000 after it.
  const std::vector<int16_t> reference = PullFlat(3000);
  S_StopMusic();
  S_ChangeMusic(1, true);
  std::vector<int16_t> heard = PullFlat(1000);
  S_PauseMusic();
  EXPECT_TRUE(Silent(PullFlat(500)));
  S_ResumeMusic();
  Append(heard, PullFlat(2000));
  EXPECT_EQ(heard, reference) << "paused frames are not lost";
  S_SetMusicVolume(0);
  // The replayer mixes a block ahead, so the block under way keeps its old volume. 3000 of its
  // frames are used up, the paused ones not counted; the rest must be drained before silence can
  // be asked for.
  PullFlat(S3M_BLOCKFRAMES - 3000);
  EXPECT_TRUE(Silent(PullFlat(S3M_BLOCKFRAMES))) << "volume 0, from the next block";
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_RESUMED) << "the song goes on";
  S_SetMusicVolume(15);
  S_StopMusic();
  EXPECT_TRUE(Silent(PullFlat(500)));
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_IDLE);

  S_ChangeMusic(2, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_XM);
  // Without the library the type is still recognized as XM, but the own replayer handles S3M only.
  EXPECT_TRUE(Silent(PullFlat(SECOND))) << "an XM plays nothing";

  TCapturePrint capture;
  // One byte short of the 96-byte S3M header, so the load must refuse before it reads any field.
  I_PlayS3M(OneNoteS3M().data(), 95);
  EXPECT_EQ(capture.Text(), "I_Warning: LoadS3M(): Unable to read module header\r\n");
}

TEST_F(S3MMusic, TheOwnReplayerRepeatsAndWorksOnItsOwnCopy) {
  MikModOff();
  s3mfix::TBytes module = OneNoteS3M();
  module[27] = 'x';  // the name's last byte, cleared on load
  InstallMusic({{"D_E1M1", module}});
  S_ChangeMusic(1, true);
  // What happens to the lump's block later does not reach the player.
  const musicinfo_t* music = S_GetMusicInfo(1);
  // Compared after the load: had the replayer cleared the name's last byte in the lump itself, the
  // 'x' would be gone.
  const s3mfix::TBytes lump(static_cast<uint8_t*>(music->data), static_cast<uint8_t*>(music->data) + module.size());
  EXPECT_EQ(lump, module) << "loading writes into the copy only";
  // Wiped while the song plays. The rest of the pass and the repeat below can then come only from
  // the replayer's copy.
  std::memset(music->data, 0, module.size());
  // One pattern of 64 rows lasts 368640 frames: 22.5 blocks.
  PullFlat(22 * S3M_BLOCKFRAMES);
  // The song ends in the middle of this block: 22 * 16384 + 8192 = 368640 frames.
  const TFrames half = Pull(S3M_BLOCKFRAMES / 2);
  EXPECT_EQ(half.back(), std::make_pair(int16_t{0}, int16_t{0}));
  const TFrames rest = Pull(S3M_BLOCKFRAMES / 2);
  for (const auto& frame : rest) ASSERT_EQ(frame, half.back()) << "the ended song's last frame holds";
  // The repeat begins on a block's edge, not at the frame where the song ended.
  ExpectOneNote(Pull(5761), 4096);
}

TEST_F(S3MMusic, MikModPlaysModulesAndAFailedLoadLeavesItOn) {
  ASSERT_TRUE(I_MikAvailable());
  // Zeros but for the signature at offset 44. That is enough for the engine to take it for an S3M,
  // while libmikmod rejects it.
  s3mfix::TBytes damaged(2000, 0);
  std::memcpy(&damaged[44], "SCRM", 4);
  InstallMusic({{"D_E1M1", OneNoteS3M()}, {"D_E1M2", damaged}, {"D_E1M3", TwoPatternXM()}});
  S_ChangeMusic(1, true);
  EXPECT_TRUE(I_MikPlaying()) << MikMod_strerror(MikMod_errno);
  EXPECT_GT(Rms(PullFlat(SECOND / 10)), 500);
  // Only one of the two players may have the song, or both would be heard.
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_IDLE);

  S_ChangeMusic(2, true);
  EXPECT_EQ(std::string(MikMod_strerror(MikMod_errno)), "Module format not recognized");
  EXPECT_FALSE(I_MikPlaying());
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_PLAYING) << "the own replayer has it";
  S_PauseMusic();
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_PAUSE);
  S_ResumeMusic();

  S_ChangeMusic(3, true);
  EXPECT_TRUE(I_MikAvailable());
  EXPECT_TRUE(I_MikPlaying()) << "the next module plays through the library";
  // Nothing was pulled since the change, so the state is still STOP; the first test finds IDLE
  // after a stop only once frames have been pulled.
  EXPECT_EQ(I_S3MSource().state, S3MSTATE_STOP);
  EXPECT_GT(Rms(PullFlat(SECOND / 10)), 500);
  S_PauseMusic();
  EXPECT_TRUE(Silent(PullFlat(1000)));
  S_ResumeMusic();
  EXPECT_FALSE(Silent(PullFlat(1000)));
  S_StopMusic();
  EXPECT_FALSE(I_MikPlaying());
  EXPECT_TRUE(Silent(PullFlat(1000)));
}

TEST_F(S3MMusic, MikModVolumeSteps) {
  InstallMusic({{"D_E1M1", TwoPatternXM()}});
  S_ChangeMusic(1, true);
  // The values follow v * 127 / 15 rounded up: 1 gives 8.47 and so 9, 8 gives 67.7 and so 68.
  // Volume 0 gets the value of volume 1, not silence.
  const int expected[16] = {9, 9, 17, 26, 34, 43, 51, 60, 68, 77, 85, 94, 102, 111, 119, 127};
  for (int v = 0; v < 16; v++) {
    S_SetMusicVolume(v);
    ASSERT_NE(Player_GetModule(), nullptr);
    EXPECT_EQ(Player_GetModule()->volume, expected[v]) << v;
  }
  EXPECT_EQ(Player_GetModule()->volume, 127);
  S_SetMusicVolume(0);
  EXPECT_GT(Rms(PullFlat(SECOND / 10)), 10) << "volume 0 stays audible";
}

TEST_F(S3MMusic, MikModRepeatsTheSong) {
  InstallMusic({{"D_E1M1", TwoPatternXM()}});
  S_ChangeMusic(1, true);
  // One pass is 2 patterns * 64 rows * 0.12 s = 15.36 s, so after 20 s the sound can only come
  // from a second pass.
  PullFlat(20 * SECOND);
  EXPECT_TRUE(I_MikPlaying());
  EXPECT_GT(Rms(PullFlat(SECOND / 2)), 500) << "past its 15.36 s";
}

TEST_F(S3MMusic, PingusModules) {
  const s3mfix::TBytes giirm = PingusModule("gd-giirm.s3m");
  const s3mfix::TBytes matth = PingusModule("gd-matth.it");
  if (giirm.empty() || matth.empty()) GTEST_SKIP() << "pingus-data is not installed";
  // Loaded directly first, to pin down what the library takes the file for; it is freed again
  // before the engine loads the same module.
  MODULE* module = Player_LoadMem(reinterpret_cast<const char*>(giirm.data()), static_cast<int>(giirm.size()), 64, 0);
  ASSERT_NE(module, nullptr);
  EXPECT_STREQ(module->modtype, "Impulse Tracker 2.15 (S3M format)");
  EXPECT_EQ(module->numchn, 12);
  Player_Free(module);

  InstallMusic({{"D_E1M1", giirm}, {"D_E1M2", matth}});
  for (int32_t entry : {1, 2}) {
    S_ChangeMusic(entry, true);
    EXPECT_EQ(I_MusicState(), entry == 1 ? MUSICSTATE_S3M : MUSICSTATE_IT);
    EXPECT_TRUE(I_MikPlaying()) << entry;
    PullFlat(5 * SECOND);
    EXPECT_GT(Rms(PullFlat(SECOND)), 500) << entry;
  }

  MikModOff();
  TCapturePrint capture;
  S_ChangeMusic(1, true);
  // A reference to the live player, read before any frame is pulled: effects in the patterns may
  // change speed, tempo and volumes later.
  const s3mplayer_t& player = I_S3MSource().player;
  EXPECT_EQ(player.speed, 6);
  EXPECT_EQ(player.tempo, 125);
  EXPECT_EQ(player.globalvolume, 64);
  EXPECT_EQ(player.mastervolume, 48);
  int sampled = 0;
  int empty = 0;
  for (int i = 0; i < 24; i++) {
    // The two counts add up to the 24 slots looked at: 6 have sample data, and 18 have a type byte
    // of 0, which marks an empty instrument.
    sampled += player.samples[i] != nullptr;
    empty += player.instruments[i] && player.instruments[i][0] == 0;
  }
  EXPECT_EQ(sampled, 6);
  EXPECT_EQ(empty, 18);
  double loudest = 0;
  // A song may have quiet passages, so the loudest of 60 seconds is judged and not one chosen
  // second.
  for (int second = 0; second < 60; second++) loudest = std::max(loudest, Rms(PullFlat(SECOND)));
  EXPECT_GT(loudest, 500);
  EXPECT_EQ(capture.Text(), "");
}

}  // namespace
