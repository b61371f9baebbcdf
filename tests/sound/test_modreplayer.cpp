// The MOD replayer driven through its module record, without a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mod_writer.h"
#include "sound/i_modmodule.h"
#include "sound/i_modplayer.h"

namespace {

using modfix::TCell;
using modfix::TModWriter;

std::vector<uint8_t> Tagged(const char* tag, int channels) {
  TModWriter w(tag, channels);
  w.AddPattern();
  return w.Bytes();
}

TModModule Load(const std::vector<uint8_t>& bytes) {
  TModModule m;
  // The third argument is the index of the last byte, not the size. ASSERT cannot be used in a
  // function that returns a value, so after a failure the caller still gets the record.
  EXPECT_EQ(MOD_Initialise(m, bytes.data(), static_cast<int32_t>(bytes.size()) - 1, 48000, false), 0);
  return m;
}

// A four-channel module of one pattern whose row 0 holds these cells, with
// the square sample as instrument 1.
TModModule RowModule(const std::vector<std::pair<int, TCell>>& cells, int channels = 4) {
  TModWriter w(channels <= 4 ? "M.K." : "6CHN", channels);
  w.AddSample(modfix::SquareSample());
  w.AddPattern();
  for (const auto& [channel, cell] : cells) w.Set(0, 0, channel, cell);
  // MOD_Initialise has played row 0 when it returns: a caller sees its notes and first effects
  // before any MOD_SequenceTick.
  return Load(w.Bytes());
}

TEST(ModFormat, TagsGiveChannelCounts) {
  struct Case {
    const char* tag;
    int32_t channels;
  } const cases[] = {{"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"ABT.", 4}, {"6CHN", 6}, {"8CHN", 8},
                     {"16CH", 16}, {"32CH", 32}, {"33CH", 0}, {"0CHN", 0}, {"M.K ", 0}, {"ABCD", 0}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = Tagged(c.tag, 4);
    EXPECT_EQ(MOD_CalculateNumChannels(bytes.data(), static_cast<int32_t>(bytes.size()) - 1), c.channels) << c.tag;
    EXPECT_EQ(I_IsMODModule(bytes.data(), static_cast<int32_t>(bytes.size())), c.channels > 0) << c.tag;
  }
}

TEST(ModFormat, TheTestNeedsMoreThan1083Bytes) {
  const std::vector<uint8_t> bytes = Tagged("M.K.", 4);
  EXPECT_TRUE(I_IsMODModule(bytes.data(), 1084));
  EXPECT_FALSE(I_IsMODModule(bytes.data(), 1083));
  EXPECT_EQ(MOD_CalculateNumChannels(bytes.data(), 1082), 0);
}

TEST(ModFormat, FileLengthCountsPatternsAndSamples) {
  TModWriter w("6CHN", 6);
  w.AddPattern();
  w.AddPattern();
  w.AddPattern();
  w.SetSequence({2, 0});  // the highest entry sets the pattern count
  w.AddSample(modfix::SquareSample());
  modfix::TSample odd;
  odd.data.assign(10, 1);
  w.AddSample(odd);
  const std::vector<uint8_t> bytes = w.Bytes();
  // A pattern is 64 rows of 4 bytes a channel, so 256 a channel: 4608 for three patterns of six,
  // 5734 with the header and both samples.
  EXPECT_EQ(MOD_FileLength(bytes.data(), 1083), 6 * 256 * 3 + 1084 + 32 + 10);
  EXPECT_EQ(static_cast<size_t>(MOD_FileLength(bytes.data(), 1083)), bytes.size());
  const std::vector<uint8_t> none = Tagged("33CH", 4);
  EXPECT_EQ(MOD_FileLength(none.data(), 1083), -1);
}

TEST(ModFormat, ChannelCountSetsRateGainAndPans) {
  struct Case {
    const char* tag;
    int channels;
    int32_t c2rate;
    int32_t gain;
  } const cases[] = {{"M.K.", 4, 8287, 2}, {"6CHN", 6, 8363, 1}, {"32CH", 32, 8363, 1}};
  // Left, right, right, left: 51 and 204 are a fifth and four fifths of 255. The entries past the
  // fourth are set even in a four-channel module.
  const int32_t pans[8] = {51, 204, 204, 51, 51, 204, 204, 51};
  for (const Case& c : cases) {
    const TModModule m = Load(Tagged(c.tag, c.channels));
    EXPECT_EQ(m.numchannels, c.channels) << c.tag;
    EXPECT_EQ(m.c2rate, c.c2rate) << c.tag;
    EXPECT_EQ(m.gain, c.gain) << c.tag;
    for (int i = 0; i < 8; i++) EXPECT_EQ(m.channels[i].panning, pans[i]) << c.tag << " channel " << i;
  }
}

TEST(ModFormat, InitialiseRefusesNoModuleAndBadRates) {
  const std::vector<uint8_t> bytes = Tagged("M.K.", 4);
  const std::vector<uint8_t> none = Tagged("0CHN", 4);
  TModModule m;
  const int32_t high = static_cast<int32_t>(bytes.size()) - 1;
  EXPECT_EQ(MOD_Initialise(m, none.data(), high, 48000, false), -1);
  EXPECT_EQ(MOD_Initialise(m, bytes.data(), high, 7999, false), -2);
  EXPECT_EQ(MOD_Initialise(m, bytes.data(), high, 128001, false), -2);
  EXPECT_EQ(MOD_Initialise(m, bytes.data(), high, 8000, false), 0);
  EXPECT_EQ(MOD_Initialise(m, bytes.data(), high, 128000, false), 0);
}

TEST(ModFormat, SampleLoopsAreMadeToFit) {
  struct Case {
    const char* what;
    int lengthbytes;
    // The file counts in words, the record in bytes: 8 and 16 become 16 and 32. A start of 40
    // would be byte 80 of 64, so it is taken as bytes already. 24 and 30 give 48 and 60, and only
    // 16 bytes remain. A loop of one word is 2 bytes, under 4; a start of 100 is too far either
    // way. Both end as start 64, length 0.
    int loopstartword;
    int looplengthword;
    int32_t loopstart;
    int32_t looplength;
  } const cases[] = {
      {"fits as written", 64, 8, 16, 16, 32},
      {"start counted in bytes", 64, 40, 8, 40, 16},
      {"too long: cut at the end", 64, 24, 30, 48, 16},
      {"length under 4: no loop", 64, 4, 1, 64, 0},
      {"start past the end: no loop", 64, 100, 2, 64, 0},
  };
  for (const Case& c : cases) {
    TModWriter w("M.K.", 4);
    w.AddPattern();
    modfix::TSample s;
    for (int i = 0; i < c.lengthbytes; i++) s.data.push_back(static_cast<int8_t>(i));
    s.loopstartword = c.loopstartword;
    s.looplengthword = c.looplengthword;
    w.AddSample(s);
    const TModModule m = Load(w.Bytes());
    const TInstrument& ins = m.instruments[1];
    EXPECT_EQ(ins.loopstart, c.loopstart) << c.what;
    EXPECT_EQ(ins.looplength, c.looplength) << c.what;
    // One sample more than the file has: interpolation at the loop end reads it as the neighbour,
    // so it must match the loop start.
    ASSERT_EQ(ins.data.size(), static_cast<size_t>(c.lengthbytes + 1)) << c.what;
    EXPECT_EQ(ins.data[static_cast<size_t>(ins.loopstart + ins.looplength)], ins.data[static_cast<size_t>(ins.loopstart)])
        << c.what << ": the sample after the loop end repeats its start";
  }
}

TEST(ModFormat, InstrumentFieldsAndAShortFileCutTheSamples) {
  TModWriter w("M.K.", 4);
  w.AddPattern();
  modfix::TSample s = modfix::SquareSample(100);  // above 64
  s.finetune = 15;                                // -1
  w.AddSample(s);
  w.AddSample(modfix::SquareSample());
  std::vector<uint8_t> bytes = w.Bytes();
  bytes.resize(bytes.size() - 8);  // the second sample loses 8 bytes
  const TModModule m = Load(bytes);
  EXPECT_EQ(m.instruments[1].volume, 64);
  // The record keeps the finetune moved up by 8: the nibble 15 is -1 and becomes 7, and 0 becomes
  // 8 for the second sample.
  EXPECT_EQ(m.instruments[1].finetune, 7);
  EXPECT_EQ(m.instruments[1].data.size(), 33u);
  EXPECT_EQ(m.instruments[2].data.size(), 25u);
  EXPECT_EQ(m.instruments[2].finetune, 8);
  EXPECT_EQ(m.songname, "mox test");
}

TEST(ModFormat, VolumeGainTable) {
  EXPECT_EQ(MOD_VolumeGain(0), 0);
  // 65535 / 15 is 4369 a step, so 8 gives 34952; volumes outside 0 to 15 are held at the ends.
  EXPECT_EQ(MOD_VolumeGain(8), 34952);
  EXPECT_EQ(MOD_VolumeGain(15), 65535);
  EXPECT_EQ(MOD_VolumeGain(16), 65535);
  EXPECT_EQ(MOD_VolumeGain(-1), 0);
}

// Row 0 of channel 0 with the cell, run for some ticks after the row.
struct TEffectCase {
  const char* what;
  TCell cell;
  // Calls of MOD_SequenceTick after row 0 has been read. At speed 6 the sixth call reads the next
  // row, so a case stays at 5 or less.
  int ticks;
  int32_t period;
  int32_t volume;
};

TEST(ModSequencer, EffectsOnTheRowAndTheTicksAfter) {
  // Slides act on each tick after the row: 3 a tick for 4 ticks takes 856 to 844. Fine ones act
  // once, so 0x15 takes off 5 and no more. A cut on tick 2 leaves 40 after one call and 0 after
  // two. Fine tune 0 by command gives 907, a semitone below 856.
  const TEffectCase cases[] = {
      {"plain note", {856, 1, 0, 0}, 3, 856, 40},
      {"portamento up", {856, 1, 1, 3}, 4, 844, 40},
      {"portamento down", {856, 1, 2, 3}, 4, 868, 40},
      {"fine portamento up", {856, 1, 14, 0x15}, 4, 851, 40},
      {"fine portamento down", {856, 1, 14, 0x25}, 4, 861, 40},
      {"volume slide up", {856, 1, 10, 0x20}, 5, 856, 50},
      {"volume slide down stops at 0", {856, 1, 10, 0x0F}, 5, 856, 0},
      {"set volume is at most 64", {856, 1, 12, 80}, 1, 856, 64},
      {"fine volume up", {856, 1, 14, 0xA5}, 3, 856, 45},
      {"fine volume down", {856, 1, 14, 0xB5}, 3, 856, 35},
      {"note cut on tick 2", {856, 1, 14, 0xC2}, 1, 856, 40},
      {"note cut on tick 2, later", {856, 1, 14, 0xC2}, 2, 856, 0},
      {"note cut at once", {856, 1, 14, 0xC0}, 0, 856, 0},
      {"fine tune by command", {856, 1, 14, 0x50}, 0, 907, 40},
  };
  for (const TEffectCase& c : cases) {
    TModModule m = RowModule({{0, c.cell}});
    for (int i = 0; i < c.ticks; i++) MOD_SequenceTick(m);
    EXPECT_EQ(m.channels[0].period, c.period) << c.what;
    EXPECT_EQ(m.channels[0].volume, c.volume) << c.what;
  }
}

TEST(ModSequencer, TonePortamentoStopsAtItsTarget) {
  TModWriter w("M.K.", 4);
  w.AddSample(modfix::SquareSample());
  w.AddPattern();
  w.Set(0, 0, 0, {856, 1, 0, 0});
  w.Set(0, 1, 0, {800, 0, 3, 20});
  TModModule m = Load(w.Bytes());
  // The sixth call leaves row 0 and reads row 1, whose note has a period but does not start.
  for (int i = 0; i < 6; i++) MOD_SequenceTick(m);
  EXPECT_EQ(m.channels[0].period, 856) << "the new note only sets the target";
  EXPECT_EQ(m.channels[0].portaperiod, 800);
  std::vector<int32_t> periods;
  for (int i = 0; i < 4; i++) {
    MOD_SequenceTick(m);
    periods.push_back(m.channels[0].period);
  }
  // 20 a tick from 856; after 816 the full step would be 796, past the target, so it ends at 800
  // and stays.
  EXPECT_EQ(periods, (std::vector<int32_t>{836, 816, 800, 800}));
}

TEST(ModSequencer, ArpeggioCyclesAndRaisesTheStep) {
  TModModule m = RowModule({{0, {856, 1, 0, 0x47}}});
  const int32_t base = m.channels[0].step;
  EXPECT_EQ(base, 1413);
  std::vector<int32_t> adds;
  for (int i = 0; i < 5; i++) {
    MOD_SequenceTick(m);
    adds.push_back(m.channels[0].arpadd);
  }
  EXPECT_EQ(adds, (std::vector<int32_t>{4, 7, 0, 4, 7}));
  MOD_SequenceTick(m);
  EXPECT_EQ(m.channels[0].arpadd, 0) << "the next row starts without it";
}

TEST(ModSequencer, VibratoAndTremoloSwing) {
  TModModule m = RowModule({{0, {856, 1, 4, 0x48}}, {1, {856, 1, 7, 0x48}}});
  std::vector<int32_t> vib;
  std::vector<int32_t> trem;
  for (int i = 0; i < 5; i++) {
    MOD_SequenceTick(m);
    vib.push_back(m.channels[0].vibadd);
    trem.push_back(m.channels[1].tremadd);
  }
  // Phase times speed 4 into the sine table, times depth 8.
  EXPECT_EQ(vib, (std::vector<int32_t>{6, 11, 14, 15, 14}));
  // Both peak at the fourth tick, phase 16, and the fifth equals the third. The tremolo is twice
  // the vibrato before the fraction is cut, so 31 stands against 15.
  EXPECT_EQ(trem, (std::vector<int32_t>{12, 22, 29, 31, 29}));
}

TEST(ModSequencer, AnInstrumentWithoutANoteSwitchesOnlyALoopingSample) {
  struct Case {
    const char* what;
    // 16 words are 32 bytes, a loop; 1 word is 2 bytes, too short for one, which makes the sample
    // a one-shot.
    int looplengthword;  // of instrument 2
    int32_t playing;
  } const cases[] = {{"looping: at once", 16, 2}, {"one-shot: at the next note", 1, 1}};
  for (const Case& c : cases) {
    TModWriter w("M.K.", 4);
    w.AddSample(modfix::SquareSample(40));
    modfix::TSample second = modfix::SquareSample(20);
    second.looplengthword = c.looplengthword;
    w.AddSample(second);
    w.AddPattern();
    w.Set(0, 0, 0, {856, 1, 0, 0});
    w.Set(0, 1, 0, {0, 2, 0, 0});
    TModModule m = Load(w.Bytes());
    for (int i = 0; i < 6; i++) MOD_SequenceTick(m);
    EXPECT_EQ(m.channels[0].instrument, c.playing) << c.what;
    EXPECT_EQ(m.channels[0].assigned, 2) << c.what;
    EXPECT_EQ(m.channels[0].volume, 20) << c.what << ": the volume is the new instrument's";
  }
}

TEST(ModSequencer, PanningCommandOnlyAboveFourChannels) {
  const TModModule four = RowModule({{0, {856, 1, 8, 0x40}}});
  EXPECT_EQ(four.channels[0].panning, 51);
  const TModModule six = RowModule({{0, {856, 1, 8, 0x40}}, {1, {856, 1, 8, 0x90}}}, 6);
  // Above four channels the parameter is doubled: 0x40 gives 128, while 0x90 would give 288 and is
  // held at 255.
  EXPECT_EQ(six.channels[0].panning, 128);
  EXPECT_EQ(six.channels[1].panning, 255);
}

TEST(ModSequencer, RetriggerNoteDelayAndSampleOffset) {
  TModModule m = RowModule({{0, {856, 1, 14, 0x92}}, {1, {428, 1, 14, 0xD3}}, {2, {856, 1, 9, 1}}});
  EXPECT_EQ(m.channels[1].period, 0) << "the delayed note waits";
  EXPECT_EQ(m.channels[2].sampleidx, 256);
  // No mixing runs here, so the position is moved by hand; otherwise the return to 0 would not
  // show.
  m.channels[0].sampleidx = 20;
  MOD_SequenceTick(m);
  EXPECT_EQ(m.channels[0].sampleidx, 20);
  MOD_SequenceTick(m);
  EXPECT_EQ(m.channels[0].sampleidx, 0) << "retriggered on tick 2";
  EXPECT_EQ(m.channels[1].period, 0);
  MOD_SequenceTick(m);
  EXPECT_EQ(m.channels[1].period, 428) << "triggered on tick 3";
}

// Rows as the sequencer reaches them, from the start until the song ends.
std::vector<int> RowsPlayed(TModModule& m) {
  // Goes back to row 0, so a record that has already been walked can be used. That row goes in
  // first, as the loop adds only later ones.
  MOD_SetPosition(m, 0);
  std::vector<int> rows = {m.row};
  // A true result ends the song. The tick counter equals the speed just after a row is read, which
  // marks a new row.
  while (!MOD_SequenceTick(m))
    if (m.tick == m.speed) rows.push_back(m.row);
  return rows;
}

TEST(ModSequencer, SongDurations) {
  struct Case {
    const char* what;
    int patterns;
    std::vector<std::pair<int, TCell>> cells;  // on row 0 of pattern 0, by channel
    // At tempo 125 a tick is 960 frames; at 32 it is 48000 * 2.5 / 32 = 3750. 0x64 is beyond row
    // 63, so row 0 follows: 1 + 64 rows. 0x10 is read as decimal 10: 1 + 54 rows. The jump past
    // the end leaves one row. A delay of 2 plays its row three times in all: 64 + 2.
    int64_t frames;
  } const cases[] = {
      {"one pattern", 1, {}, 64 * 6 * 960},
      {"two patterns", 2, {}, 128 * 6 * 960},
      {"break 0x64 goes to row 0 of the next pattern", 2, {{0, {0, 0, 13, 0x64}}}, 65 * 6 * 960},
      {"break 0x10 goes to row 10", 2, {{0, {0, 0, 13, 0x10}}}, 55 * 6 * 960},
      {"jump past the song length restarts", 2, {{0, {0, 0, 11, 0x7F}}}, 6 * 960},
      {"speed 3", 1, {{0, {0, 0, 15, 3}}}, 64 * 3 * 960},
      {"speed 32 is a tempo", 1, {{0, {0, 0, 15, 32}}}, 64 * 6 * 3750},
      {"pattern delay", 1, {{0, {0, 0, 14, 0xE2}}}, 66 * 6 * 960},
  };
  for (const Case& c : cases) {
    TModWriter w("M.K.", 4);
    std::vector<int> sequence;
    for (int p = 0; p < c.patterns; p++) sequence.push_back(w.AddPattern());
    w.SetSequence(sequence);
    for (const auto& [channel, cell] : c.cells) w.Set(0, 0, channel, cell);
    TModModule m = Load(w.Bytes());
    EXPECT_EQ(MOD_SongDuration(m), c.frames) << c.what;
    // The duration is found by walking the song, so the position must be put back or playing would
    // not start at the top.
    EXPECT_EQ(m.pattern, 0) << c.what << ": back at the start";
    EXPECT_EQ(m.row, 0) << c.what;
  }
}

TEST(ModSequencer, PatternLoopRepeatsItsRows) {
  TModWriter w("M.K.", 4);
  w.AddPattern();
  // Parameter 0 marks row 2 as the loop start; 0x62 on row 4 goes back there twice.
  w.Set(0, 2, 0, {0, 0, 14, 0x60});
  w.Set(0, 4, 0, {0, 0, 14, 0x62});
  TModModule m = Load(w.Bytes());
  // Rows 2 to 4 three times: 64 + 6 rows.
  EXPECT_EQ(MOD_SongDuration(m), 70 * 6 * 960);
  const std::vector<int> rows = RowsPlayed(m);
  ASSERT_GE(rows.size(), 12u);
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 12),
            (std::vector<int>{0, 1, 2, 3, 4, 2, 3, 4, 2, 3, 4, 5}));
}

TEST(ModSequencer, ASlowLongSongIsCountedIn64Bits) {
  // 127 positions of rows of 31 ticks, 16 times delayed, at tempo 32.
  TModWriter slow("M.K.", 4);
  slow.AddPattern();
  slow.SetSequence(std::vector<int>(127, 0));
  for (int row = 0; row < 64; row++) {
    // 31 is still a speed and 32 already a tempo. Delay 15 adds fifteen turns, so a row takes 31 *
    // 16 = 496 ticks.
    slow.Set(0, row, 0, {0, 0, 15, 31});
    slow.Set(0, row, 1, {0, 0, 15, 32});
    slow.Set(0, row, 2, {0, 0, 14, 0xEF});
  }
  TModModule m = Load(slow.Bytes());
  // 15118080000 frames, more than 32 bits hold, while its 4031488 ticks stay under the limit
  // tested below.
  EXPECT_EQ(MOD_SongDuration(m), int64_t{127} * 64 * 496 * 3750);

  // Sixteen times each pattern would be more: the walk stops at 4194304 ticks.
  slow.Set(0, 0, 3, {0, 0, 14, 0x60});
  // Row 63 goes back to row 0 fifteen times, which takes the tick count far past the limit.
  slow.Set(0, 63, 3, {0, 0, 14, 0x6F});
  TModModule looped = Load(slow.Bytes());
  EXPECT_EQ(MOD_SongDuration(looped), int64_t{4194304} * 3750);
}

// A module record whose instrument 1 holds these samples, for the mixer.
TModModule MixerModule(const std::vector<int8_t>& samples, int32_t loopstart, int32_t looplength) {
  TModModule m;
  m.numchannels = 4;
  TInstrument& ins = m.instruments[1];
  ins.data = samples;
  ins.data.push_back(0);
  // The extra sample repeats the loop start, as in a loaded module. loopstart + looplength may be
  // at most the number of samples; for a one-shot with start 4 and length 0 the line changes
  // nothing.
  ins.data[static_cast<size_t>(loopstart + looplength)] = ins.data[static_cast<size_t>(loopstart)];
  ins.loopstart = loopstart;
  ins.looplength = looplength;
  return m;
}

TModChannel MixerChannel(int32_t step, int32_t panning = 0) {
  TModChannel c;
  c.instrument = 1;
  // With a pan of 0 the left factor is 255 * 128 and the right one 0. The step counts in 32768ths
  // of a sample.
  c.amplitude = 128;
  c.panning = panning;
  c.step = step;
  return c;
}

std::vector<int32_t> LeftSums(const TModModule& m, const TModChannel& c, int32_t count) {
  // MOD_Resample adds to what is there, so the sums start at 0. Frames are left and right in turn;
  // the even indexes are the left.
  std::vector<int32_t> sums(static_cast<size_t>(count) * 2, 0);
  MOD_Resample(m, c, sums.data(), count);
  std::vector<int32_t> left;
  for (int32_t i = 0; i < count; i++) left.push_back(sums[2 * static_cast<size_t>(i)]);
  return left;
}

TEST(ModMixer, ResamplingStepsLoopsAndInterpolates) {
  // Left factor 255 * 128; a sample of 64 adds 8160, half-way 4080.
  struct Case {
    const char* what;
    bool interpolation;
    int32_t loopstart;
    int32_t looplength;
    // 16384 is half a sample: without interpolation each sample is heard twice, with it the value
    // between 64 and -64 is 0. Looping over the last two, the position goes 0, 1, 2, 3, 2, 3.
    int32_t step;
    std::vector<int32_t> left;
  } const cases[] = {
      {"half a sample a frame", false, 4, 0, 16384, {0, 0, 8160, 8160, -8160, -8160, 0, 0}},
      {"interpolated", true, 4, 0, 16384, {0, 4080, 8160, 0, -8160, -4080, 0, 0}},
      {"looping over the last two", false, 2, 2, 32768, {0, 8160, -8160, 0, -8160, 0, -8160, 0}},
      {"a whole sample a frame, then silence", false, 4, 0, 32768, {0, 8160, -8160, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TModModule m = MixerModule({0, 64, -64, 0}, c.loopstart, c.looplength);
    m.interpolation = c.interpolation;
    EXPECT_EQ(LeftSums(m, MixerChannel(c.step), 8), c.left) << c.what;
  }
}

TEST(ModMixer, ChannelsSumWideAndTheFramesClip) {
  // Three loud channels: 3 * 16192 left, more than 16 bits hold.
  const TModModule m = MixerModule({127, 127, 127, 127}, 0, 4);
  // Two sums go into each frame and one more into the last: 5 frames need 11, and 12 are there.
  std::vector<int32_t> sums(2 * 12, 0);
  for (int channel = 0; channel < 3; channel++) MOD_Resample(m, MixerChannel(8192), sums.data(), 12);
  // 127 * 255 * 128 / 256 is 16192.5, cut to 16192 for each channel.
  EXPECT_EQ(sums[0], 3 * 16192);
  std::vector<int16_t> frames(2 * 5);
  MOD_Downsample(sums.data(), frames.data(), 5);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(frames[2 * i], 32767) << i;
    EXPECT_EQ(frames[2 * i + 1], 0) << i;
  }
  const int32_t low[6] = {-60000, 0, -60000, 0, -60000, 0};
  MOD_Downsample(low, frames.data(), 1);
  EXPECT_EQ(frames[0], -32768);
}

TEST(ModMixer, DownsampleWeighsNeighboursAndTruncates) {
  // Five pairs for two frames: the pair 3, -3 serves both. The exact sums would be 7 and 6;
  // cutting each part first gives 1 + 4 + 0 and 0 + 5 + 0. Cutting toward zero keeps the two sides
  // mirror images, where rounding down would turn the first -5 into -8.
  const int32_t sums[] = {7, -7, 9, -9, 3, -3, 10, -10, 1, -1};
  int16_t out[4];
  MOD_Downsample(sums, out, 2);
  // 7/4 + 9/2 + 3/4 and 3/4 + 10/2 + 1/4, each toward zero.
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], -5);
  EXPECT_EQ(out[2], 5);
  EXPECT_EQ(out[3], -5);
}

}  // namespace
