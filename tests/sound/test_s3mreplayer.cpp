// The S3M replayer on modules made in the test, one small module per case.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "s3m_writer.h"
#include "sound/i_libs3m.h"

namespace {

using s3mfix::TEntry;
using s3mfix::TS3MWriter;

// The high four bits are the octave and the low four the semitone, so D4 is two semitones above
// C4.
constexpr uint8_t C4 = 0x40;
constexpr uint8_t D4 = 0x42;

// A loaded module and its player, started.
struct TLoaded {
  // Keeps its own copy of the bytes, because s3m_load writes into the block it is given. The order
  // is fixed: init sets the rate, load reads the module, start begins at the first order.
  explicit TLoaded(const s3mfix::TBytes& bytes) : data(bytes) {
    s3m_init(&player, 48000);
    s3m_load(&player, data.data(), static_cast<int32_t>(data.size()));
    s3m_start(&player);
  }
  // At speed 6 a row takes six ticks, so Ticks(7) on a new module stops after the first tick of
  // row 1. No frame is mixed, so sample positions do not move on.
  void Ticks(int n) {
    for (int i = 0; i < n; i++) s3m_tick(&player);
  }
  // The next frame's mix, without a tick.
  std::pair<int16_t, int16_t> Mix() {
    std::pair<int16_t, int16_t> out;
    s3m_mix_frame(&player, &out.first, &out.second);
    return out;
  }
  std::vector<int16_t> Frames(int n) {
    std::vector<int16_t> out(2 * static_cast<size_t>(n));
    // The size is in bytes: a frame is two 16-bit samples, hence 4 * n. No player is passed, so
    // the tests call this on the module they started last.
    s3m_render(out.data(), 4 * n);
    return out;
  }
  s3mchannel_t& Channel(int i = 0) { return player.channels[i]; }
  s3mfix::TBytes data;
  s3mplayer_t player{};
};

// One instrument and one pattern with C-4 on row 0.
TS3MWriter OneNote(uint8_t instrument = 1) {
  TS3MWriter w;
  w.AddInstrument();
  w.AddPattern();
  w.Set(0, 0, 0, {C4, instrument});
  return w;
}

TEST(S3MReplayer, TempoSpeedAndTables) {
  s3mplayer_t player{};
  ASSERT_EQ(s3m_init(&player, 48000), 1);
  EXPECT_EQ(s3m_init(nullptr, 48000), 0);
  s3m_set_tempo(&player, 125);
  // 48000 * 2.5 / 125 = 960 frames in a tick. The count left is 959, as the frame that runs the
  // tick is itself one of them.
  EXPECT_EQ(player.framespertick, 960);
  EXPECT_EQ(player.framesleft, 959);
  s3m_set_tempo(&player, 0);
  EXPECT_EQ(player.tempo, 125) << "tempo 0 is ignored";
  // 256 * sin(2 * pi * i / 64), plus 0.5, cut toward zero. The cut makes the halves uneven: entry
  // 16 is 256, but entry 48 is -255.5 cut to -255, and entry 33 is -24 where entry 1 is 25.
  const std::pair<int, int16_t> sine[] = {{0, 0}, {1, 25}, {2, 50}, {3, 74}, {16, 256}, {33, -24}, {48, -255}};
  for (auto [i, v] : sine) EXPECT_EQ(player.sine[i], v) << i;
  s3m_set_global_volume(&player, 80);
  // 176 is 128 + 48: the top bit is not part of the volume and is dropped. The global volume above
  // is limited to 64 instead.
  s3m_set_master_volume(&player, 176);
  EXPECT_EQ(player.globalvolume, 64);
  EXPECT_EQ(player.mastervolume, 48);
}

TEST(S3MReplayer, OneNoteSoundsUntilItsSampleEndsAndTheNextRowComesAt5760) {
  // Channel setting 0 puts the sound on the left, 8 on the right; the other side must stay at
  // exactly 0.
  for (uint8_t setting : {0, 8}) {
    TS3MWriter w = OneNote();
    w.Set(0, 1, 0, {C4, 1});
    w.channels[0] = setting;
    TLoaded m(w.Bytes());
    const std::vector<int16_t> frames = m.Frames(5761);
    EXPECT_DOUBLE_EQ(m.Channel().targetperiod, 1712);
    // Sample positions moved per output frame: period 1712 plays at about 8363 Hz, and 8363 /
    // 48000 is 0.1742.
    EXPECT_NEAR(m.Channel().step, 0.174224, 1e-6);
    const int16_t loud = 4096;
    for (int f = 0; f <= 5736; f++) {
      ASSERT_EQ(frames[2 * f], setting == 0 ? loud : 0) << "setting " << int{setting} << " frame " << f;
      ASSERT_EQ(frames[2 * f + 1], setting == 0 ? 0 : loud) << "setting " << int{setting} << " frame " << f;
    }
    for (int f = 5737; f < 5760; f++) ASSERT_EQ(frames[2 * f] + frames[2 * f + 1], 0) << f;
    EXPECT_EQ(frames[2 * 5760] + frames[2 * 5760 + 1], loud) << "row 1 plays the note again";
  }
}

TEST(S3MReplayer, NotesAndInstruments) {
  {
    TLoaded m(OneNote(0).Bytes());
    m.Ticks(1);
    EXPECT_EQ(m.Channel().instrumentindex, 0) << "instrument 0 plays the first";
    EXPECT_EQ(m.Mix().first, 4096);
  }
  {
    TS3MWriter w = OneNote();
    // Note value 254 is the key-off. The instrument beside it must not restart the sample either.
    w.Set(0, 1, 0, {254, 1});
    TLoaded m(w.Bytes());
    m.Ticks(6);
    // A planted position: if row 1 started the note again, it would be back at 0.
    m.Channel().position = 100;
    m.Ticks(1);
    EXPECT_EQ(m.Channel().note, C4) << "note off is ignored";
    EXPECT_EQ(m.Channel().position, 100);
    EXPECT_EQ(m.Mix().first, 4096);
  }
  {
    TS3MWriter w = OneNote();
    // Three channels with the same note: the first on the left, one with setting 16 that must stay
    // out, and one on the right at volume 32 of 64, which halves 4096 to 2048.
    w.channels[1] = 16;
    w.channels[2] = 8;
    w.Set(0, 0, 1, {C4, 1});
    w.Set(0, 0, 2, {C4, 1, 32});
    TLoaded m(w.Bytes());
    const std::vector<int16_t> frame = m.Frames(1);
    EXPECT_EQ(m.Channel(1).note, 255) << "setting 16 is not processed";
    EXPECT_EQ(frame[0], 4096) << "nor mixed";
    EXPECT_EQ(frame[1], 2048) << "the volume column";
  }
}

// Row 0: C-4 and a command; the period after each of the row's 6 ticks.
TEST(S3MReplayer, PortamentoSlidesOnEveryTickAndTheFineFormsOnce) {
  // Command 5 raises the period and 6 lowers it. A plain value moves it by 3.33 per unit on each
  // of the six ticks, the first included. 0xF2 is a fine slide, once by 2 * 5 = 10; 0xE3 an extra
  // fine one, once by 3.
  struct Case {
    uint8_t command;
    uint8_t info;
    double first;  // after the row's first tick
    double last;   // after its sixth
  } const cases[] = {
      {5, 0x10, 1712 + 16 * 3.33, 1712 + 6 * 16 * 3.33},
      {6, 0x10, 1712 - 16 * 3.33, 1712 - 6 * 16 * 3.33},
      {5, 0xF2, 1722, 1722},
      {6, 0xF2, 1702, 1702},
      {5, 0xE3, 1715, 1715},
      {6, 0xE3, 1709, 1709},
      {5, 0x00, 1712, 1712},
  };
  for (const Case& c : cases) {
    TS3MWriter w;
    w.AddInstrument();
    w.AddPattern();
    w.Set(0, 0, 0, {C4, 1, 255, c.command, c.info});
    TLoaded m(w.Bytes());
    m.Ticks(1);
    EXPECT_NEAR(m.Channel().period, c.first, 1e-9) << int{c.command} << " " << int{c.info};
    m.Ticks(5);
    EXPECT_NEAR(m.Channel().period, c.last, 1e-9) << int{c.command} << " " << int{c.info};
  }
}

TEST(S3MReplayer, TonePortamentoStopsOnTheTargetAndHoldsIt) {
  TS3MWriter w = OneNote();
  // Each tick moves the period by 32 * 2.4 = 76.8 toward D-4: 1635.2, then 1558.4. The third step
  // would pass the target at 1520, so it stops there.
  w.Set(0, 1, 0, {D4, 1, 255, 7, 0x20});
  // Info 0 goes on with the slide without a new value; as the target is reached, the period must
  // hold.
  w.Set(0, 2, 0, {255, 0, 255, 7, 0x00});
  TLoaded m(w.Bytes());
  m.Ticks(7);
  EXPECT_NEAR(m.Channel().period, 1712 - 2 * 2.4 * 16, 1e-9) << "from the note before";
  m.Ticks(1);
  EXPECT_NEAR(m.Channel().period, 1712 - 4 * 2.4 * 16, 1e-9);
  m.Ticks(1);
  EXPECT_EQ(m.Channel().period, 1520) << "(1524 >> 4) * 16, exactly";
  // 18 ticks altogether, the end of row 2.
  m.Ticks(9);
  EXPECT_EQ(m.Channel().period, 1520);
  EXPECT_EQ(m.Channel().slide, 0);
}

TEST(S3MReplayer, RowsKeepOrClearARunningEffect) {
  struct Case {
    const char* what;
    uint8_t command;
    uint8_t info;
    // Whether the effect begun on row 0 still runs after row 1 gave this command.
    bool keeps;
  } const cases[] = {
      {"A", 1, 6, true}, {"O", 15, 0, true}, {"V", 22, 64, true}, {"C", 3, 1, true}, {"none", 255, 0, false},
      {"B (not carried out)", 2, 0, false},
  };
  for (const Case& c : cases) {
    for (uint8_t running : {5, 8}) {
      TS3MWriter w = OneNote();
      // Two orders, so that the break in the C case has a next one to go to.
      w.orders = {0, 0};
      w.Set(0, 0, 0, {C4, 1, 255, running, 0x48});
      w.Set(0, 1, 0, {255, 0, 255, c.command, c.info});
      TLoaded m(w.Bytes());
      m.Ticks(7);
      // Taken after row 1's first tick, when the row's command is already read; the next tick
      // shows whether the effect still moves the period.
      const double period = m.Channel().period;
      m.Ticks(1);
      if (c.keeps) {
        EXPECT_NE(m.Channel().period, period) << c.what << " after " << int{running};
      } else {
        // A stopped vibrato falls back to the note's own 1712, since it only swings around it. A
        // stopped slide leaves the period where it got to.
        EXPECT_EQ(m.Channel().period, running == 8 ? 1712 : period) << c.what << " after " << int{running};
        EXPECT_FALSE(m.Channel().portamento || m.Channel().vibrato) << c.what;
      }
    }
  }
}

TEST(S3MReplayer, VolumeSlides) {
  // Volume 32 at the start. The high digit raises and the low one lowers, on each tick: 0x30 gives
  // 32 + 6 * 3 = 50. An F in the other digit makes it fine, on the first tick only. 0xA0 would
  // reach 92 and is limited to 64.
  struct Case {
    uint8_t info;
    int first;  // the volume after the row's first tick
    int last;   // after its sixth
  } const cases[] = {
      {0x30, 35, 50}, {0x03, 29, 14}, {0x3F, 35, 35}, {0xF3, 29, 29}, {0xF0, 32, 32}, {0x00, 32, 32},
      {0xA0, 42, 64},  // limited
  };
  for (const Case& c : cases) {
    TS3MWriter w;
    w.AddInstrument();
    w.AddPattern();
    w.Set(0, 0, 0, {C4, 1, 32, 4, c.info});
    TLoaded m(w.Bytes());
    m.Ticks(1);
    EXPECT_EQ(m.Channel().volume, c.first) << int{c.info};
    m.Ticks(5);
    EXPECT_EQ(m.Channel().volume, c.last) << int{c.info};
  }
}

TEST(S3MReplayer, RetriggerCountsTicks) {
  TS3MWriter w = OneNote();
  w.Set(0, 0, 0, {C4, 1, 255, 17, 0x00});
  // An empty row would clear the running retrigger. Command 22 keeps it, as the test of running
  // effects shows, and its value 64 is the full global volume.
  for (int row = 1; row < 64; row++) w.Set(0, row, 0, {255, 0, 255, 22, 64});
  TLoaded m(w.Bytes());
  m.Ticks(1);
  // Ticks alone do not move the position, so 500 stays until the retrigger sets it to 0. An
  // interval of 0 counts as 256: 1 + 254 ticks are one too few.
  m.Channel().position = 500;
  m.Ticks(254);
  EXPECT_EQ(m.Channel().position, 500);
  m.Ticks(1);
  EXPECT_EQ(m.Channel().position, 0) << "after 256 ticks";

  TS3MWriter halves = OneNote();
  // The low digit is the interval, 3 ticks; the high digit 7 halves the volume at each retrigger:
  // 64, then 32 after tick 3 and 16 after tick 6.
  halves.Set(0, 0, 0, {C4, 1, 255, 17, 0x73});
  TLoaded h(halves.Bytes());
  h.Ticks(2);
  EXPECT_EQ(h.Channel().volume, 64);
  h.Ticks(1);
  EXPECT_EQ(h.Channel().volume, 32);
  h.Ticks(3);
  EXPECT_EQ(h.Channel().volume, 16);
}

TEST(S3MReplayer, OrdersBreaksAndTheSongsEnd) {
  TS3MWriter w = OneNote();
  // 254 ends the song here, so the order after it is not reached.
  w.orders = {0, 1, 254, 0};
  // A break to row 70, which lies past the pattern's last row and is limited to 63.
  w.Set(0, 0, 0, {C4, 1, 255, 3, 70});
  w.AddPattern();
  w.Set(1, 63, 0, {D4, 1});
  TLoaded m(w.Bytes());
  m.Ticks(1);
  // The player moves on as soon as it has read a row, so order and row name the one to be read
  // next while row 0 still sounds.
  EXPECT_EQ(m.player.order, 1);
  EXPECT_EQ(m.player.row, 63);
  m.Ticks(6);
  EXPECT_EQ(m.Channel().note, D4) << "row 63 of the next order";
  EXPECT_EQ(m.player.order, 2);
  EXPECT_FALSE(m.player.playing) << "the marker ends the song";
  s3m_start(&m.player);
  EXPECT_EQ(m.player.order, 0);
  EXPECT_TRUE(m.player.playing);
  const std::vector<int16_t> after = m.Frames(2);
  EXPECT_EQ(after[0], 4096) << "from its first order again";
}

// What lies outside the module is missing, and a period that cannot be
// played silences the channel until its next note.
TEST(S3MReplayer, DamagedModulesAndImpossiblePeriodsAreSilent) {
  const s3mfix::TBytes good = OneNote().Bytes();
  // Behind the 96-byte header stands one order byte, then the instrument's 2-byte parapointer at
  // 97 and the pattern's at 99. The instrument itself begins at the next multiple of 16, 112, with
  // its C2 rate 32 bytes in.
  const size_t table = 96 + 1;
  struct Case {
    const char* what;
    void (*damage)(s3mfix::TBytes&);
  } const cases[] = {
      {"instrument parapointer past the end", [](s3mfix::TBytes& b) { s3mfix::Put16(&b[table], 0xFFFF); }},
      {"sample data cut short", [](s3mfix::TBytes& b) { b.resize(b.size() - 300); }},
      {"pattern parapointer 0", [](s3mfix::TBytes& b) { s3mfix::Put16(&b[table + 2], 0); }},
      {"pattern past the end", [](s3mfix::TBytes& b) { s3mfix::Put16(&b[table + 2], 0xFFFF); }},
      {"C2 rate 0", [](s3mfix::TBytes& b) { s3mfix::Put32(&b[112 + 32], 0); }},
  };
  for (const Case& c : cases) {
    s3mfix::TBytes bytes = good;
    c.damage(bytes);
    TLoaded m(bytes);
    EXPECT_TRUE(m.player.playing) << c.what;
    // Longer than a row of 5760 frames, so that row 1 is covered as well.
    const std::vector<int16_t> frames = m.Frames(6000);
    for (int16_t v : frames) ASSERT_EQ(v, 0) << c.what;
  }

  TS3MWriter up = OneNote();
  // 0xDF is the largest value that is not a fine slide: 223 * 3.33 = 742.6 a tick takes the period
  // from 1712 below zero on the third tick. The step must then be 0.
  up.Set(0, 0, 0, {C4, 1, 255, 6, 0xDF});
  up.Set(0, 1, 0, {255, 0, 255, 8, 0xFF});
  up.Set(0, 2, 0, {C4, 1});
  TLoaded m(up.Bytes());
  m.Frames(5760);
  EXPECT_LT(m.Channel().period, 0);
  EXPECT_EQ(m.Channel().step, 0);
  m.Frames(5760);
  EXPECT_GT(m.Channel().period, 0) << "the vibrato brings it back";
  EXPECT_EQ(m.Channel().step, 0) << "still silent until the next note";
  m.Frames(5760);
  EXPECT_GT(m.Channel().step, 0);

  s3mfix::TBytes header(96, 0);
  std::memcpy(&header[44], "SCRM", 4);
  // The order, instrument and pattern counts. The last two exceed the player's 128 entries and are
  // limited while loading, so that its tables are not overrun.
  s3mfix::Put16(&header[32], 200);
  s3mfix::Put16(&header[34], 300);
  s3mfix::Put16(&header[36], 300);
  TLoaded bare(header);
  EXPECT_EQ(header[34] | header[35] << 8, 300) << "the caller's bytes stay";
  EXPECT_EQ(bare.data[34], 128);
  EXPECT_EQ(bare.data[36], 128);
  EXPECT_FALSE(bare.player.playing) << "the order list lies outside";
  // With 2000 bytes the 200 orders fit behind the header; they are zeros and so name pattern 0.
  header.resize(2000, 0);
  s3mfix::Put16(&header[36], 1);
  header[49] = 6;
  header[50] = 125;
  TLoaded empty(header);
  EXPECT_TRUE(empty.player.playing) << "pattern 0 has parapointer 0: empty";
  // 64 rows of 5760 frames, and one frame more to run the tick that follows them.
  empty.Frames(6 * 960 * 64 + 1);
  EXPECT_EQ(empty.player.order, 1) << "its 64 rows went by";
  header[50] = 0;
  TLoaded notempo(header);
  notempo.Frames(1000);
  EXPECT_EQ(notempo.player.framesleft, 0) << "no tempo: a tick on every frame, no count running away";
}

}  // namespace
