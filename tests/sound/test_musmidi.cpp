// MUS scores converted to MIDI stream events: the tempo opening, each event
// kind's bytes, delays, the count, and data that is not MUS or is damaged.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_defaults.h"
#include "midi_writer.h"
#include "sound/i_musmidi.h"
#include "support/test_support.h"

namespace {

using midifix::MusScore;
using midifix::Short;

// Besides converting, it compares the number of events with I_CountMusEvents, so each score passed
// through here, damaged ones included, also checks that counting and converting agree.
std::vector<midistreamevent_t> Convert(const midifix::TBytes& mus) {
  std::vector<midistreamevent_t> events;
  EXPECT_TRUE(I_MusToMidi(mus.data(), static_cast<int32_t>(mus.size()), events));
  EXPECT_EQ(static_cast<int32_t>(events.size()), I_CountMusEvents(mus.data(), static_cast<int32_t>(mus.size())));
  return events;
}

TEST(MusToMidi, TwoTempoEventsOpenEverySongAtTheMidiTempo) {
  struct Case {
    // Only the low byte of the setting counts, placed in the middle byte of the tempo: 131072 +
    // 160 * 256 = 172032. 416 has the same low byte as 160 and gives the same result.
    int32_t miditempo;
    uint32_t microseconds;
  } const cases[] = {{160, 172032}, {255, 196352}, {1, 131328}, {256 + 160, 172032}};
  for (const Case& c : cases) {
    miditempo = c.miditempo;
    const auto events = Convert(MusScore({0x60}));
    ASSERT_EQ(events.size(), 3u) << "the end alone gives 3 events";
    for (int i = 0; i < 2; i++) {
      EXPECT_EQ(events[i].delta, 0u);
      // The top byte 1 marks a tempo event, and the lower 24 bits hold the microseconds.
      EXPECT_EQ(events[i].event, (1u << 24) | c.microseconds) << c.miditempo;
    }
    EXPECT_EQ(events[2].event, 0u) << "the end record has only its delta";
  }
  // The setting is a global, so it goes back to 160 for the tests that follow.
  miditempo = 160;
}

TEST(MusToMidi, EachEventKindMakesItsMessage) {
  // In a score's event byte the low four bits are the channel, the next three the kind, and the
  // top bit says that a delay follows. A note byte with its top bit set is followed by a velocity,
  // otherwise the channel's last one is used. Channels 9 and 15 swap because MUS keeps percussion
  // on 15 and MIDI on 9. The 8-bit bend is spread over 14 bits: 0x81 is 129 * 64 = 8256, sent as
  // low 64 and high 64.
  struct Case {
    const char* what;
    midifix::TBytes score;
    uint32_t message;
  } const cases[] = {
      {"release with the channel's velocity 0", {0x03, 60}, Short(0x83, 60, 0)},
      {"play keeps the last velocity", {0x11, 0x80 | 61, 90, 0x11, 62}, Short(0x91, 62, 90)},
      {"channel 9 plays on 15", {0x19, 0x80 | 40, 70}, Short(0x9F, 40, 70)},
      {"channel 15 plays on 9", {0x1F, 0x80 | 40, 70}, Short(0x99, 40, 70)},
      {"pitch bend", {0x22, 0x81}, Short(0xE2, 64, 0x40)},
      {"system 10", {0x30, 10}, Short(0xB0, 120, 0)},
      {"system 11", {0x30, 11}, Short(0xB0, 123, 0)},
      {"system 12", {0x30, 12}, Short(0xB0, 126, 0)},
      {"system 13", {0x30, 13}, Short(0xB0, 127, 0)},
      {"system 14", {0x30, 14}, Short(0xB0, 121, 0)},
      {"controller 0 is a program change", {0x44, 0, 33}, Short(0xC4, 33, 64)},
      {"controller 1", {0x40, 1, 5}, Short(0xB0, 0, 5)},
      {"controller 2", {0x40, 2, 5}, Short(0xB0, 1, 5)},
      {"controller 3", {0x40, 3, 5}, Short(0xB0, 7, 5)},
      {"controller 4", {0x40, 4, 5}, Short(0xB0, 10, 5)},
      {"controller 5", {0x40, 5, 5}, Short(0xB0, 11, 5)},
      {"controller 6", {0x40, 6, 5}, Short(0xB0, 91, 5)},
      {"controller 7", {0x40, 7, 5}, Short(0xB0, 93, 5)},
      {"controller 8", {0x40, 8, 5}, Short(0xB0, 64, 5)},
      {"controller 9", {0x40, 9, 5}, Short(0xB0, 67, 5)},
  };
  for (const Case& c : cases) {
    midifix::TBytes score = c.score;
    // Each score gets its end event here, so the message under test is always the last but one,
    // after the two tempo events and anything needed to set it up.
    score.push_back(0x60);
    const auto converted = Convert(MusScore(score));
    ASSERT_GE(converted.size(), 4u) << c.what;
    EXPECT_EQ(converted[converted.size() - 2].event, c.message) << c.what;
    EXPECT_EQ(converted.back().event, 0u) << c.what;
  }
}

TEST(MusToMidi, DelaysBecomeTheNextEventsDelta) {
  // Note on with a two-byte delay, release with a one-byte delay, end.
  const auto events = Convert(MusScore({0x90, 0x80 | 60, 100, 0x81, 0x05, 0x80, 60, 0x07, 0x60}));
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[2].delta, 0u);
  // Delay bytes carry seven bits each, and a set top bit means another follows: 0x81 0x05 is 1 *
  // 128 + 5 = 133. The delay is written after the note on but belongs to the release, the next
  // event. The release takes velocity 100 from that note.
  EXPECT_EQ(events[3].delta, 133u);
  EXPECT_EQ(events[3].event, Short(0x80, 60, 100));
  EXPECT_EQ(events[4].delta, 7u);
}

TEST(MusToMidi, CountingStopsAtTheFirstEnd) {
  const midifix::TBytes mus = MusScore({0x00, 60, 0x00, 61, 0x60, 0x00, 62, 0x60});
  // Two tempo events, two releases and the end make 5; the note after the first 0x60 is not
  // counted. Data that is no score leaves just the two tempo events.
  EXPECT_EQ(I_CountMusEvents(mus.data(), static_cast<int32_t>(mus.size())), 5);
  EXPECT_EQ(I_CountMusEvents("RIFF....", 8), 2);
}

TEST(MusToMidi, DamagedScoresWarnAndStayInsideTheLump) {
  // The counts include the two tempo events. A score that runs out gets no end record, so two
  // releases without an end give 4. An event cut off in its note or its delay is dropped whole,
  // which leaves 3 and 2.
  struct Case {
    const char* what;
    midifix::TBytes mus;
    size_t events;
    std::string warning;
  } const cases[] = {
      {"no end: the data's end ends it", MusScore({0x00, 60, 0x00, 61}), 4, ""},
      {"cut inside a note", MusScore({0x00, 60, 0x10}), 3, ""},
      {"cut inside a delay", MusScore({0x80, 60, 0x81}), 2, ""},
      {"score start past the data", [] {
         midifix::TBytes m = MusScore({0x00, 60});
         // Byte 6 is the low byte of the score's start offset, so 200 points far past this short
         // lump.
         m[6] = 200;
         return m;
       }(), 2, ""},
      {"unknown system event skipped, its delay kept", MusScore({0xB0, 3, 4, 0x00, 60, 0x60}), 4,
       "I_Warning: XLateMUSControl(): Unknown control 3\r\n"},
      {"controller above 9 skipped", MusScore({0x40, 12, 1, 0x60}), 3, ""},
  };
  for (const Case& c : cases) {
    TCapturePrint capture;
    const auto events = Convert(c.mus);
    EXPECT_EQ(events.size(), c.events) << c.what;
    EXPECT_EQ(capture.Text(), c.warning) << c.what;
  }
  const midifix::TBytes skipped = MusScore({0xB0, 3, 4, 0x00, 60, 0x60});
  TCapturePrint quiet;
  // The skipped system event had a delay of 4. It moves on to the release after it, so the rest of
  // the song keeps its timing.
  EXPECT_EQ(Convert(skipped)[2].delta, 4u);
}

TEST(MusToMidi, OtherDataIsNoMusFile) {
  TCapturePrint capture;
  std::vector<midistreamevent_t> events;
  // The length is given explicitly because the data holds zero bytes. I_MusToMidi is called
  // directly, since Convert expects success.
  EXPECT_FALSE(I_MusToMidi("MThd\0\0\0\6", 8, events));
  EXPECT_EQ(capture.Text(), "I_Warning: I_MusToMidi(): Not a MUS file\r\n");
}

}  // namespace
