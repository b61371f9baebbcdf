// MUS music through the MIDI stream into the recording synthesizer: the
// frames events sound at, the repeat, the music volume, pause and the
// chunks; and one song rendered through FluidSynth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "sound/i_musplayer.h"

namespace {

using midifix::Short;
using midifix::TMessage;

class MusStream : public MidiMusicTest {
 protected:
  // Hides the fixture's own Start so that each song here is played on the MIDI stream device.
  void Start(const TBytes& mus) { MidiMusicTest::Start(mus, MUSICSTATE_MIDISTREAM); }
  // Frames pulled in game-frame steps, the music fed before each.
  static void Play(int32_t frames) {
    // The last step is cut to what is left, so exactly the asked number of frames is pulled:
    // 100000 makes 83 steps of 1200 and one of 400.
    for (int32_t done = 0; done < frames; done += 1200) {
      I_UpdateMusic();
      PullFlat(std::min(1200, frames - done));
    }
  }
};

constexpr uint32_t NOTEON = Short(0x90, 60, 100);
constexpr uint32_t NOTEOFF = Short(0x80, 60, 100);

TEST_F(MusStream, TheNoteSoundsAtItsFrameAndTheSongRepeats) {
  Start(midifix::OneNoteScore());
  Play(100000);
  // The second pass ends at 96337, one more than twice 48168: the song's length is not a whole
  // number of frames, and the fraction is carried over the repeat instead of being dropped.
  const std::vector<TMessage> expected = {
      {0, NOTEON}, {48168, NOTEOFF}, {48168, NOTEON}, {96337, NOTEOFF}, {96337, NOTEON}};
  EXPECT_EQ(Notes(), expected);
}

TEST_F(MusStream, TheVolumeGoesToEveryChannelAndIntoTheSong) {
  // Set before Start, because the volume messages go out at frame 0. Volume 8 of 15 gives 127 * 8
  // / 15 = 67.
  music_volume = 8;
  // Controller 3 is the MUS channel volume. The delay bytes 0x81 0x0C mean 1 * 128 + 12 = 140
  // ticks, and 0x60 ends the score.
  Start(midifix::MusScore({0x40, 3, 127, 0x90, 0x80 | 60, 100, 0x81, 0x0C, 0x00, 60, 0x60}));
  Play(1200);
  std::vector<TMessage> expected;
  for (uint32_t c = 0; c < 16; c++) expected.push_back({0, Short(0xB0 + c, 7, 67)});
  expected.push_back({0, Short(0xB0, 7, 67)});  // the song's own, set to the volume
  expected.push_back({0, NOTEON});
  EXPECT_EQ(midifix::Messages(sink), expected);
  // The converted song keeps the score's own 127; the scaling to 67 happens on the way out, so a
  // later volume change can start from the full value.
  EXPECT_EQ(I_StreamedSong()->converted[2].event, Short(0xB0, 7, 127));
}

TEST_F(MusStream, VolumeZeroStopsAndRaisingItStartsTheSongAgain) {
  Start(midifix::OneNoteScore());
  Play(24000);
  S_SetMusicVolume(0);
  EXPECT_EQ(sink.soundsoff, 1);
  // Counted after the stop, so that whatever the stop itself sent is not taken for fed music.
  const size_t before = sink.records.size();
  Play(60000);
  EXPECT_EQ(sink.records.size(), before) << "nothing is fed at volume 0";
  S_SetMusicVolume(15);
  Play(1200);
  ASSERT_FALSE(sink.records.empty());
  EXPECT_EQ(sink.records.back().message, NOTEON) << "the song starts from its beginning";
  EXPECT_EQ(sink.records[sink.records.size() - 2].message, Short(0xBF, 7, 127));
}

TEST_F(MusStream, PauseHoldsTheSongWhereItWas) {
  Start(midifix::OneNoteScore());
  Play(1200);
  S_PauseMusic();
  Play(60000);
  EXPECT_EQ(sink.frames, 1200) << "a paused stream renders nothing";
  S_ResumeMusic();
  // 1200 + 48000 frames reach past 48168, so the note off has arrived; had the 60000 paused frames
  // counted, it would be stamped differently.
  Play(48000);
  EXPECT_EQ(Notes()[1], (TMessage{48168, NOTEOFF}));
}

TEST_F(MusStream, LongSongsGoOutInChunksOf512) {
  TBytes score;
  // Each pair releases key 60 with no delay after it. The 600 events become 603 entries, which
  // split into 512 and 91.
  for (int i = 0; i < 600; i++) score.insert(score.end(), {0x00, 60});
  score.push_back(0x60);
  Start(midifix::MusScore(score));
  registeredsong_t* song = I_StreamedSong();
  ASSERT_EQ(song->count, 603);
  I_UpdateMusic();
  EXPECT_EQ(song->headers[0].count, 512);
  EXPECT_EQ(song->headers[1].count, 91);
  EXPECT_EQ(song->position, 0) << "the position wraps after the last chunk";
}

TEST_F(MusStream, WithoutASoundfontNoStreamOpens) {
  I_SetMidiSink(nullptr);
  I_SetSoundFont("/nonexistent/none.sf2");
  InstallMusic({{"D_E1M1", midifix::OneNoteScore()}});
  TCapturePrint capture;
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_NONE);
  EXPECT_EQ(capture.Text(),
            "I_Warning: I_MidiSynth(): Soundfont /nonexistent/none.sf2 not found\r\n"
            "I_Warning: I_RegisterSong(): Could not initialize midi stream\r\n");
}

// Needs at least one sample, as the mean divides by their number.
double Rms(const std::vector<int16_t>& frames) {
  double sum = 0;
  for (int16_t v : frames) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(frames.size()));
}

TEST_F(MusStream, FluidSynthSoundsAHeldNoteAtTheMusicVolume) {
  I_SetMidiSink(nullptr);
  I_SetSoundFont("/usr/share/sounds/sf2/TimGM6mb.sf2");
  // The note is held for about 9 s.
  Start(midifix::MusScore({0x90, 0x80 | 60, 127, 0x8A, 0x00, 0x00, 60, 0x60}));
  I_UpdateMusic();
  PullFlat(2400);
  EXPECT_GT(Rms(PullFlat(9600)), 0.0);
  S_SetMusicVolume(0);
  // Skips a tenth of a second in which the sound may still die away; the held note is far from its
  // end, so the quiet comes from the volume.
  PullFlat(4800);
  EXPECT_LT(Rms(PullFlat(9600)), 1.0);
}

}  // namespace
