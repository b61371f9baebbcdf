// MP3 files in place of music lumps: which file an entry finds, the decoded
// sound at the mixer's rate, repeat, pause, volume, and data that is no MPEG
// audio. The files are written by libsndfile in the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "music_files_fixture.h"
#include "sndfile_writer.h"
#include "sound/i_mp3.h"

namespace {

class MP3Music : public MusicFilesTest {
 protected:
  // The two switches are globals that outlive the fixture, and a test here turns both off. They go
  // back to true before the base class cleans up, so the next test starts with MP3 files enabled
  // and game directories preferred.
  void TearDown() override {
    preferemp3namesingamedirectory = true;
    usemp3 = true;
    MusicFilesTest::TearDown();
  }
  // A 1 kHz sine of 2 s as an MP3 at the rate.
  std::string SineMP3(int rate) {
    // The rate is part of the file name, so files of different rates do not overwrite each other.
    // 2 * rate mono samples last 2 s at any rate, and 1 kHz over 2 s makes 2000 cycles.
    return sndfix::WriteShorts(dir_.File("sine" + std::to_string(rate) + ".mp3"),
                               SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, rate, 1,
                               sndfix::Sine(2 * rate, 0.5, 2000));
  }
  // Frames pulled once the decoder has made them.
  static std::vector<int16_t> Decoded(int32_t count) {
    // Pulls in blocks of 4800 frames, so a count that is no multiple of 4800 is rounded up. Before
    // each block it waits until the decoder has a full block ready or has stopped. Without the
    // wait a fast test could outrun the decoder thread and pull silence, and without the check for
    // a stopped decoder it could wait forever.
    std::vector<int16_t> out;
    for (int32_t pulled = 0; pulled < count; pulled += 4800) {
      while (I_MP3Decoding() && I_MP3BufferedFrames() < 4800) std::this_thread::yield();
      Append(out, PullFlat(4800));
    }
    return out;
  }
  static void WaitForTheDecoder() {
    while (I_MP3Decoding()) std::this_thread::yield();
  }
};

TEST_F(MP3Music, TheFirstCandidateThatOpensWins) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  musicinfo_t* music = S_GetMusicInfo(1);
  music->mp3name = "theme";
  music->othernames = "first, second";
  // In order of preference: the MP3 name, the entry's own name, then each of the other names,
  // every one first plain and then with D_. The last four are in capitals although othernames is
  // in small letters, so case must not matter.
  const std::vector<std::string> candidates = {"theme.mp3", "D_theme.mp3", "e1m1.mp3",  "D_e1m1.mp3",
                                               "FIRST.mp3", "D_FIRST.mp3", "SECOND.mp3", "D_SECOND.mp3"};
  for (size_t first = 0; first < candidates.size(); first++) {
    // Drops the archive of the round before, which still holds the better candidate that this
    // round leaves out.
    PAK_ShutDown();
    PAK_InitFileSystem();
    std::vector<pakfix::TItem> items;
    // The size tells which file was opened: with first = 2 the archive starts at e1m1.mp3 with 102
    // bytes, and the stream must have 102.
    for (size_t i = first; i < candidates.size(); i++)
      items.push_back({"mygame/" + candidates[i], std::string(100 + i, 'x')});
    Archive(items);
    S_PlayMusicInfo(music, true);
    ASSERT_NE(music->mp3stream, nullptr) << candidates[first];
    EXPECT_EQ(music->mp3stream->Size(), static_cast<int32_t>(100 + first)) << candidates[first];
    EXPECT_EQ(I_MusicState(), MUSICSTATE_MP3);
    S_StopMusic();
    EXPECT_EQ(music->mp3stream, nullptr) << "freed with the stop";
  }
}

TEST_F(MP3Music, TheArchiveFolderMusicWhenGameDirectoriesAreNotPreferred) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  // Three bytes that are no MPEG audio are enough here, because the state follows from finding the
  // file and not from decoding it.
  Archive({{"MUSIC/e1m1.mp3", "abc"}});
  preferemp3namesingamedirectory = false;
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_MP3);
  S_StopMusic();
  usemp3 = false;
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_MOD);
}

// Counts sign changes in the first channel of interleaved stereo, comparing frame i - 1 with frame
// i. The bounds are frames, not samples, and zero counts as positive. A sine crosses twice a
// cycle, so 1 kHz gives 2000 a second.
int32_t ZeroCrossings(const std::vector<int16_t>& frames, size_t from, size_t to) {
  int32_t count = 0;
  for (size_t i = from + 1; i < to; i++) count += (frames[2 * i - 2] < 0) != (frames[2 * i] < 0);
  return count;
}

TEST_F(MP3Music, ASineComesOutAtItsPitchAtEveryRateAndRepeats) {
  for (int rate : {22050, 32000, 44100}) {
    const std::string mp3 = SineMP3(rate);
    ASSERT_FALSE(mp3.empty());
    PAK_ShutDown();
    PAK_InitFileSystem();
    InstallMusic({{"D_E1M1", OneNoteModule()}});
    Archive({{"mygame/e1m1.mp3", mp3}});
    S_ChangeMusic(1, true);
    ASSERT_EQ(I_MusicState(), MUSICSTATE_MP3);
    // Three seconds at 48000 Hz from a song of two, so the repeat starts near frame 96000. The
    // first window is one second inside the song, the second is half a second that starts 12000
    // frames after the seam. A 22050 Hz file played without conversion would give about 4354
    // crossings instead of 2000.
    const std::vector<int16_t> frames = Decoded(3 * 48000);
    EXPECT_NEAR(ZeroCrossings(frames, 24000, 72000), 2000, 4) << rate;
    EXPECT_NEAR(ZeroCrossings(frames, 108000, 108000 + 24000), 1000, 4) << rate << ": after the end";
    S_StopMusic();
  }
}

TEST_F(MP3Music, PauseGoesOnFromTheSameFrameAndTheVolumeScales) {
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  Archive({{"mygame/e1m1.mp3", SineMP3(44100)}});
  S_ChangeMusic(1, true);
  // The reference: 9600 frames without a break. The second run pauses halfway and must match it
  // sample for sample, so a pause that used up decoded frames would shift the second half and
  // fail.
  const std::vector<int16_t> straight = Decoded(9600);
  S_StopMusic();

  S_ChangeMusic(1, true);
  const std::vector<int16_t> head = Decoded(4800);
  S_PauseMusic();
  EXPECT_TRUE(Silent(PullFlat(4800)));
  S_ResumeMusic();
  std::vector<int16_t> resumed = head;
  Append(resumed, Decoded(4800));
  EXPECT_EQ(resumed, straight);

  S_SetMusicVolume(0);
  EXPECT_TRUE(Silent(Decoded(4800)));
  S_SetMusicVolume(15);
  EXPECT_FALSE(Silent(Decoded(4800)));
}

TEST_F(MP3Music, DataThatIsNoMpegAudioPlaysNothing) {
  std::string noise(5000, '\0');
  uint32_t seed = 1;
  // A fixed seed gives the same noise in every run. The top byte is taken because the low bits of
  // such a generator repeat quickly; the first byte is 1103527590 >> 24 = 65.
  for (char& c : noise) {
    seed = seed * 1103515245 + 12345;
    c = static_cast<char>(seed >> 24);
  }
  const std::vector<short> sine = sndfix::Sine(4410, 0.5);
  struct Case {
    const char* what;
    std::string data;
  } const cases[] = {
      {"random bytes", noise},
      {"WAV", sndfix::WriteShorts(dir_.File("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, sine)},
      {"OGG", sndfix::WriteShorts(dir_.File("a.ogg"), sndfix::OGG_VORBIS, 44100, 1, sine)},
  };
  InstallMusic({{"D_E1M1", OneNoteModule()}});
  for (const Case& c : cases) {
    PAK_ShutDown();
    PAK_InitFileSystem();
    Archive({{"mygame/e1m1.mp3", c.data}});
    S_ChangeMusic(1, true);
    EXPECT_EQ(I_MusicState(), MUSICSTATE_MP3) << c.what;
    // An empty buffer proves nothing while the decoder is still looking at the data, so the checks
    // wait until it has given up.
    WaitForTheDecoder();
    EXPECT_EQ(I_MP3BufferedFrames(), 0) << c.what;
    EXPECT_TRUE(Silent(PullFlat(4800))) << c.what;
    S_StopMusic();
  }
}

}  // namespace
