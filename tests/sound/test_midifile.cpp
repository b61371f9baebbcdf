// Standard MIDI files through TMidi: the merge of the tracks, tempo, skipped
// data, the loop, the volumes, damaged files; and Debian's openMSX songs
// converted to their end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "sound/i_midifile.h"
#include "sound/i_tmidi.h"

namespace {

using midifix::MidiFile;
using midifix::Short;
using midifix::TMessage;

// Track bytes: the events given, then the end of the track.
TBytes Track(TBytes events) {
  events.insert(events.end(), {0, 0xFF, 0x2F, 0});
  return events;
}
TBytes Track(std::initializer_list<uint8_t> events) { return Track(TBytes(events)); }

class MidiFilePlayer : public MidiMusicTest {
 protected:
  void Start(const TBytes& midi) { MidiMusicTest::Start(midi, MUSICSTATE_MIDIFILE); }
};

TEST_F(MidiFilePlayer, TracksMergeByTickTheLowerTrackFirst) {
  Start(MidiFile({Track({10, 0x90, 60, 100}), Track({10, 0x90, 61, 100, 0, 0x91, 62, 90})}));
  // 4800 frames are 100 ms, well past the notes: 52083 us at 48 frames a millisecond is frame
  // 2500.
  PullFlat(4800);
  // 10 ticks of 96 a quarter at 500000 us: 52083 us.
  const std::vector<TMessage> expected = {
      {2500, Short(0x90, 60, 100)}, {2500, Short(0x90, 61, 100)}, {2500, Short(0x91, 62, 90)}};
  EXPECT_EQ(Notes(), expected);
}

// 0xE728 has its top bit set: 0xE7 is -25 as a signed byte and 0x28 is 40, so 1000 ticks pass in a
// second whatever the tempo. Tick 10 is then 10 ms, or frame 480.
TEST_F(MidiFilePlayer, SmpteDivisionsTickInFramesASecond) {
  // 25 frames of 40 ticks: a millisecond a tick.
  Start(MidiFile({Track({10, 0x90, 60, 100})}, 0xE728));
  PullFlat(900);
  EXPECT_EQ(Notes(), (std::vector<TMessage>{{480, Short(0x90, 60, 100)}}));
}

TEST_F(MidiFilePlayer, SysExAndMetaEventsOtherThanTempoAreDropped) {
  // The length bytes 3 and 2 must be honoured, or the reader would take skipped data for deltas.
  // The last event has no status byte: 0x40 is under 0x80 and so is the key of a second note under
  // 0x90.
  Start(MidiFile({Track({0, 0xF0, 3, 0x7E, 0x09, 0xF7, 0, 0xFF, 0x01, 2, 'h', 'i', 0, 0x90, 60, 100, 0, 0x40, 90})}));
  PullFlat(480);
  EXPECT_EQ(Notes(), (std::vector<TMessage>{{0, Short(0x90, 60, 100)}, {0, Short(0x90, 0x40, 90)}}))
      << "running status carries the note-on";
}

TEST_F(MidiFilePlayer, AtTheEndEveryTrackRewindsAndTheMusicGoesOn) {
  Start(MidiFile({Track({0, 0x90, 60, 100, 96, 0x80, 60, 0}), Track({48, 0x90, 64, 100})}));
  // The pull ends just short of frame 60000, where the third pass would give its note 64 at 48000
  // + 12000.
  PullFlat(60000);
  // A quarter is 500 ms: 24000 frames; the loop starts at the last event.
  const std::vector<TMessage> expected = {
      {0, Short(0x90, 60, 100)},     {12000, Short(0x90, 64, 100)}, {24000, Short(0x80, 60, 0)},
      {24000, Short(0x90, 60, 100)}, {36000, Short(0x90, 64, 100)}, {48000, Short(0x80, 60, 0)},
      {48000, Short(0x90, 60, 100)}};
  EXPECT_EQ(Notes(), expected);
}

TEST_F(MidiFilePlayer, TempoSetsTheBufferLengthAndHeadsTheBufferAfterPlay) {
  TBytes track;
  track.insert(track.end(), {0, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90});  // 250000 us
  for (int i = 0; i < 40; i++) track.insert(track.end(), {10, 0x90, 60, 100});
  track.insert(track.end(), {0, 0xFF, 0x2F, 0});
  TMidi midi;
  const TBytes data = MidiFile({track});
  ASSERT_TRUE(midi.LoadData(data.data(), static_cast<int32_t>(data.size())));
  // The length is 60 ms in ticks with the fraction cut: 23.04 gives 23, and at the default tempo
  // below 11.52 gives 11.
  EXPECT_EQ(midi.BufferTickLength(), 23u) << "96 * 60000 / 250000";
  ASSERT_TRUE(midi.Play(true));
  midibuffer_t buffer;
  ASSERT_EQ(midi.ConvertToBuffer(false, buffer), MIDI_NOERROR);
  // A tempo event carries 1 in the top byte and the microseconds a quarter in the low 24 bits.
  EXPECT_EQ(buffer.events[0].event, (1u << 24) | 250000u);
  EXPECT_EQ(buffer.events[0].delta, 0u);
  EXPECT_EQ(buffer.events[1].event, Short(0x90, 60, 100));

  TMidi plain;
  const TBytes untimed = MidiFile({Track({0, 0x90, 60, 100})});
  ASSERT_TRUE(plain.LoadData(untimed.data(), static_cast<int32_t>(untimed.size())));
  EXPECT_EQ(plain.BufferTickLength(), 11u) << "96 at 500000 us";
}

TEST_F(MidiFilePlayer, ARunningStatusAtATracksStartGetsStuck) {
  TMidi midi;
  TBytes first;
  // 0x83 0x60 is a delta of 3 * 128 + 96 = 480 ticks, so the eight notes reach tick 3840.
  for (int i = 0; i < 8; i++) first.insert(first.end(), {0x83, 0x60, 0x90, 60, 100});
  // The second track's delta, 0x9F 0x00, is 31 * 128 = 3968 ticks, past those notes. Its 0x40 then
  // needs a running status that the track has not set, so loading succeeds and the error comes up
  // in a later buffer.
  const TBytes data = MidiFile({Track(first), Track({0x9F, 0x00, 0x40, 90})});
  ASSERT_TRUE(midi.LoadData(data.data(), static_cast<int32_t>(data.size())));
  midibuffer_t buffer;
  int32_t result = MIDI_NOERROR;
  // The bound ends the loop if the error does not come. After the failure the next call answers
  // MIDI_STUCK instead of repeating MIDI_CORRUPT.
  for (int i = 0; i < 100 && result == MIDI_NOERROR; i++) result = midi.ConvertToBuffer(false, buffer);
  EXPECT_EQ(result, MIDI_CORRUPT);
  EXPECT_EQ(midi.ConvertToBuffer(false, buffer), MIDI_STUCK);
}

TEST_F(MidiFilePlayer, TheMusicVolumeIsTheMasterOnEveryChannel) {
  struct Case {
    int32_t volume;
    // Controller value for the volume: 8 * 127 / 15 is 67.7, cut to 67.
    uint32_t value;
  } const cases[] = {{8, 67}, {0, 0}, {15, 127}};
  Start(MidiFile({Track({0, 0x90, 60, 100})}));
  for (const Case& c : cases) {
    S_SetMusicVolume(c.volume);
    sink.records.clear();
    I_UpdateMusic();
    std::vector<TMessage> expected;
    // No frames are pulled in between, so all sixteen messages bear the sink's present frame.
    // Controller 7 is the channel volume.
    for (uint32_t channel = 0; channel < 16; channel++) expected.push_back({sink.frames, Short(0xB0 + channel, 7, c.value)});
    EXPECT_EQ(midifix::Messages(sink), expected) << c.volume;
  }
}

TEST_F(MidiFilePlayer, ASongsChannelVolumeIsRecorded) {
  Start(MidiFile({Track({0, 0xB3, 7, 100, 0, 0x93, 60, 100})}));
  PullFlat(480);
  // Kept as a percentage: 100 * 100 / 127 is 78.7, cut to 78. A channel the song leaves alone
  // stays at 100.
  EXPECT_EQ(I_MidiFilePlayer()->ChannelVolume(3), 78);
  EXPECT_EQ(I_MidiFilePlayer()->ChannelVolume(2), 100);
}

TEST_F(MidiFilePlayer, PauseHoldsTheSong) {
  Start(MidiFile({Track({0, 0x90, 60, 100, 96, 0x80, 60, 0})}));
  PullFlat(4800);
  S_PauseMusic();
  PullFlat(48000);
  S_ResumeMusic();
  PullFlat(24000);
  // The note-off is due a quarter in, at 24000. The frames before and after the pause sum to 28800
  // and reach it; the 48000 paused ones do not count in its time.
  EXPECT_EQ(Notes()[1], (TMessage{24000, Short(0x80, 60, 0)}));
}

TEST_F(MidiFilePlayer, DamagedFilesWarnAndPlayNothing) {
  TBytes longtrack = MidiFile({Track({0, 0x90, 60, 100})});
  // Byte 18 is the high byte of the first track's length, after the 14 bytes of header and the
  // four of MTrk, so the length becomes more than two thousand million.
  longtrack[18] = 0x7F;
  struct Case {
    const char* what;
    TBytes data;
    std::string warning;
  } const cases[] = {
      {"header length 7", [] {
         TBytes d = MidiFile({Track({})});
         // The low byte of the header length, which is 6 in a valid file.
         d[7] = 7;
         return d;
       }(), "TMidi.LoadData(): Invalid header"},
      {"a track missing", [] {
         TBytes d = MidiFile({Track({})});
         // The low byte of the track count: it promises a second track where the file ends.
         d[11] = 2;
         return d;
       }(), "TMidi.LoadData(): Invalid track header"},
      {"first delta cut", MidiFile({{0x81}}), "TMidi.LoadData(): Error in MIDI data"},
      {"tempo of 2 bytes", MidiFile({Track({0, 0xFF, 0x51, 2, 1, 2})}),
       "TMidi.AddEventToStreamBuffer(): Invalid parameter data length\r\nI_Warning: TMidi.LoadData(): Can not setup stream buffer"},
  };
  for (const Case& c : cases) {
    InstallMusic({{"D_E1M1", c.data}});
    TCapturePrint capture;
    S_ChangeMusic(1, true);
    EXPECT_EQ(I_MusicState(), MUSICSTATE_NONE) << c.what;
    EXPECT_EQ(capture.Text(), "I_Warning: " + c.warning + "\r\n") << c.what;
    S_StopMusic();
  }
  // A track said to be longer than the file ends with it.
  Start(longtrack);
}

TEST_F(MidiFilePlayer, WithoutASoundfontTheFileDoesNotPlay) {
  I_SetMidiSink(nullptr);
  I_SetSoundFont("/nonexistent/none.sf2");
  InstallMusic({{"D_E1M1", MidiFile({Track({0, 0x90, 60, 100})})}});
  TCapturePrint capture;
  S_ChangeMusic(1, true);
  EXPECT_EQ(I_MusicState(), MUSICSTATE_NONE);
  EXPECT_EQ(capture.Text(), "I_Warning: I_MidiSynth(): Soundfont /nonexistent/none.sf2 not found\r\n");
  capture.Clear();
  S_StopMusic();
  S_ChangeMusic(1, true);
  EXPECT_EQ(capture.Text(), "") << "said once";
}

TEST_F(MidiFilePlayer, DebiansOpenMsxSongsConvertToTheirEndAndLoop) {
  const std::filesystem::path folder = "/usr/share/games/openttd/baseset/openmsx";
  int32_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".mid") continue;
    files++;
    std::ifstream in(entry.path(), std::ios::binary);
    const TBytes data((std::istreambuf_iterator<char>(in)), {});
    TMidi midi;
    ASSERT_TRUE(midi.LoadData(data.data(), static_cast<int32_t>(data.size()))) << entry.path();
    EXPECT_GE(midi.TimeDivision(), 96);
    EXPECT_LE(midi.TimeDivision(), 480);
    ASSERT_TRUE(midi.Play(true));
    midibuffer_t buffer;
    bool looped = false;
    uint32_t last = 0;
    for (int32_t i = 0; i < 200000 && !looped; i++) {
      ASSERT_EQ(midi.ConvertToBuffer(false, buffer), MIDI_NOERROR) << entry.path();
      // A tick lower than after the buffer before can only come from the rewind at the end of the
      // song.
      looped = midi.CurrentTick() < last;
      last = midi.CurrentTick();
    }
    EXPECT_TRUE(looped) << entry.path();
  }
  // The count shows that the folder held its songs: with no .mid files the loop would pass without
  // a check.
  EXPECT_EQ(files, 31);
}

}  // namespace
