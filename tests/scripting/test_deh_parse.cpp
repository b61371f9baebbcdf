/*
 * Feeds short patch texts to the parser through the fixture's Parse, which returns what was
 * printed, and then reads the global tables the text should have changed. The printed text is
 * compared whole, so an unexpected warning fails a test as surely as a missing one. n_ and t_
 * stand for the numbers of states and types before a parse, which makes them the indexes of the
 * first appended entries. Tests that append inside a loop call SetUp again so that these counts
 * hold for the next case. Header numbers differ by table: THING 4 is mobjinfo[3], while FRAME 5 is
 * states[5].
 */
#include <gtest/gtest.h>

#include "deh_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_stringlist.h"
#include "scripting/deh_main.h"
#include "scripting/deh_tables.h"
#include "sound/s_sfx.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_actions.h"
#include "world/info_lookup.h"
#include "world/info_params.h"

namespace {

using namespace std::string_literals;

using DehParseTest = DehFixture;

TEST_F(DehParseTest, CommentsAndBlankTextsChangeNothing) {
  // The last text has indented comment marks and no line end after its final line, so both of
  // those are covered too.
  for (const char* text : {"", "\r\n\r\n", "# THING 1\r\n// FRAME 1\r\n   \r\n", "  # x\n\t// y"}) {
    EXPECT_EQ(Parse(text), "") << text;
    EXPECT_EQ(numstates, n_);
    EXPECT_EQ(nummobjtypes, t_);
  }
  // A comment inside a block is skipped, and the block goes on.
  Parse("THING 4\nHIT POINTS = 77\n# SPEED = 1\n// x\nMASS = 5\n");
  EXPECT_EQ(mobjinfo[3].SpawnHealth, 77);
  EXPECT_EQ(mobjinfo[3].Mass, 5);
}

TEST_F(DehParseTest, LowerCaseReadsAsUpperCase) {
  Parse("thing 2\nhit points = 41\nbits = solid+shootable\nname = imp2\n");
  EXPECT_EQ(mobjinfo[1].SpawnHealth, 41);
  // SOLID is 2 and SHOOTABLE is 4, so the two words add up to 6.
  EXPECT_EQ(mobjinfo[1].Flags, 6u);
  EXPECT_EQ(Info_GetMobjName(1), "IMP2");
}

// A NUL ends the text as well as its line.
TEST_F(DehParseTest, LinesEndAtCrLfCrLfAndNul) {
  // Kept to show that the HEIGHT line behind the NUL is not read.
  const int32_t height = mobjinfo[0].Height;
  // The s suffix makes the literal a std::string, so the NUL is appended as a character and
  // counted in the length. With a plain literal, adding '\0' would be pointer arithmetic.
  const std::string text = "THING 1\rHIT POINTS = 1\nSPEED = 2\r\nMASS = 3"s + '\0' + "HEIGHT = 4\r\n";
  EXPECT_EQ(Parse(text), "");
  EXPECT_EQ(mobjinfo[0].SpawnHealth, 1);
  EXPECT_EQ(mobjinfo[0].Speed, 2);
  EXPECT_EQ(mobjinfo[0].Mass, 3);
  EXPECT_EQ(mobjinfo[0].Height, height);
  // CR CR is two line ends, so an empty line, skipped.
  EXPECT_EQ(Parse("THING 1\r\rMASS = 9\n\rSPEED = 8"), "");
  EXPECT_EQ(mobjinfo[0].Mass, 9);
  EXPECT_EQ(mobjinfo[0].Speed, 8);
}

// Valid numbers run from 1 to t_. Anything that does not read as a plain number is taken as a name
// and appends a type, even 01 with its leading zero. NEWTHING takes the first word behind it as
// the name, or none.
TEST_F(DehParseTest, ThingHeaders) {
  const std::string wrong0 = Warned("DEH_Parse(): Wrong think number = 0");
  const std::string wrongT1 = Warned("DEH_Parse(): Wrong think number = " + std::to_string(t_ + 1));
  struct {
    std::string header;
    std::string printed;
    int32_t added;       // types appended
    std::string name;    // of the appended type
  } cases[] = {
      {"THING 0", wrong0, 0, ""},
      {"THING " + std::to_string(t_ + 1), wrongT1, 0, ""},
      {"THING -1", Warned("DEH_Parse(): Wrong think number = -1"), 0, ""},
      {"THING", Warned("DEH_Parse(): Thing number unspecified after THING keyword"), 0, ""},
      {"THING 01", "", 1, "01"},
      {"THING IMP2", "", 1, "IMP2"},
      {"NEWTHING", "", 1, ""},
      {"NEWTHING BOB X", "", 1, "BOB"},
  };
  for (const auto& c : cases) {
    // A fresh start for each case, so that an appended type lands at index t_ again.
    SetUp();
    // Thing 0 is watched because the body behind a refused header must land nowhere, not in a
    // default entry.
    const int32_t health = mobjinfo[0].SpawnHealth;
    EXPECT_EQ(Parse(c.header + "\nHIT POINTS = 1234\n"), c.printed) << c.header;
    // Stops the test here on a mismatch, since the checks below index mobjinfo[t_], which exists
    // only after an append.
    ASSERT_EQ(nummobjtypes, t_ + c.added) << c.header;
    if (c.added == 1) {
      EXPECT_EQ(mobjinfo[t_].SpawnHealth, 1234) << c.header;
      EXPECT_EQ(Info_GetMobjName(t_), c.name) << c.header;
      EXPECT_EQ(mobjinfo[t_].InheritsFrom, -1);
    }
    EXPECT_EQ(mobjinfo[0].SpawnHealth, health) << c.header;
  }
  // The counterpart to the cases above: a valid number does write to thing 0 and appends nothing.
  SetUp();
  EXPECT_EQ(Parse("THING 1\nHIT POINTS = 1234\n"), "");
  EXPECT_EQ(mobjinfo[0].SpawnHealth, 1234);
}

// A type without a name gets the table line but no "Adding" line.
TEST_F(DehParseTest, NewThingsAreAnnouncedWithDevparm) {
  devparm = true;
  EXPECT_EQ(Parse("THING IMP2\nNEWTHING\n\n"),
            "DEH_Parse(): Expanding mobjinfo table...\r\n"
            "             Adding IMP2 mobj\r\n"
            "DEH_Parse(): Expanding mobjinfo table...\r\n");
}

// The number announced is an index, not a count: NEW 1 is the base plus 1, so n_ + 1, while the
// table itself grows to n_ + 2 entries.
TEST_F(DehParseTest, NewStatesAreAnnouncedWithDevparm) {
  devparm = true;
  EXPECT_EQ(Parse("FRAME NEW 1\nDURATION = 1\n"),
            "DEH_Parse(): Expanding states table, new state number found: " + std::to_string(n_ + 1) + "\r\n");
}

// Sound keys find a sound by number or name, and append a new name.
TEST_F(DehParseTest, SoundKeys) {
  // The count before the parse is also the index the next new sound gets. DSNEWSND takes it, and
  // NEWSND then finds the same entry, because the DS prefix does not count as part of the name.
  // Two keys therefore add one sound.
  const int32_t count = S_SfxCount;
  EXPECT_EQ(Parse("THING 4\nALERT SOUND = 3\nDEATH SOUND = DSNEWSND\nPAIN SOUND = NEWSND\n"
                  "PICKUP SOUND = 3\nACTIVE SOUND = 5\n"),
            "");
  EXPECT_EQ(mobjinfo[3].SeeSound, 3);
  EXPECT_EQ(S_SfxCount, count + 1);
  EXPECT_EQ(mobjinfo[3].DeathSound, count);
  EXPECT_EQ(mobjinfo[3].PainSound, count);
  EXPECT_EQ(mobjinfo[3].PickupSound, 3);
  EXPECT_EQ(mobjinfo[3].ActiveSound, 5);
}

TEST_F(DehParseTest, AnUnknownThingKeyEndsTheBlock) {
  // The warning gives the table index 3 although the header said 4. The block ends at the unknown
  // key, so HIT POINTS is not applied.
  EXPECT_EQ(Parse("THING 4\nFOO = 1\nHIT POINTS = 99\n"),
            Warned("DEH_Parse(): Wrong think field = FOO (Think number = 3)"));
  EXPECT_NE(mobjinfo[3].SpawnHealth, 99);
  const uint32_t flags = mobjinfo[3].Flags;
  // A key that is known but unsupported is milder than an unknown one: it warns, is skipped, and
  // MASS behind it is still read.
  EXPECT_EQ(Parse("THING 4\nBITS2 = 7\nMASS = 8\n"),
            Warned("DEH_Parse(): Unsupported Kurn field: \"BITS2\"."));
  EXPECT_EQ(mobjinfo[3].Flags, flags);
  EXPECT_EQ(mobjinfo[3].Mass, 8);
}

TEST_F(DehParseTest, FlagWords) {
  struct {
    std::string line;
    // A pointer to member, so one loop can set and check whichever flag word the line writes to.
    uint32_t mobjinfo_t::*field;
    // The value before the parse. It shows whether the line replaced the word or left it alone:
    // "BITS = 0" clears 0x100, while unknown words and a negative number keep it.
    uint32_t start;
    uint32_t expected;
  } cases[] = {
      {"BITS = SOLID+SHOOTABLE", &mobjinfo_t::Flags, 0x100, 6},
      {"BITS = MF_SOLID | SHOOTABLE, SPECIAL", &mobjinfo_t::Flags, 0x100, 7},
      {"BITS = 0", &mobjinfo_t::Flags, 0x100, 0},
      {"BITS = 12", &mobjinfo_t::Flags, 0x100, 12},
      {"BITS = FOO BAR", &mobjinfo_t::Flags, 0x100, 0x100},
      {"BITS = -1", &mobjinfo_t::Flags, 0x100, 0x100},
      {"BITS = MF_TRANSLUCENT", &mobjinfo_t::Flags, 0x100, 0x100},
      {"FLAGS_EX = EX_TRANSPARENT", &mobjinfo_t::Flags_ex, 0x10, 1},
      {"FLAGS_EX = BOSS", &mobjinfo_t::Flags_ex, 0, 1u << 18},
      {"FLAGS2_EX = FRIEND", &mobjinfo_t::Flags2_ex, 0, 0x10000000},
      {"FLAGS2_EX = MF2_EX_FRIEND", &mobjinfo_t::Flags2_ex, 0, 0x10000000},
      {"FLAGS3_EX = USEALTDAMAGE", &mobjinfo_t::Flags3_ex, 0, 1u << 27},
      {"FLAGS4_EX = NEVERFINISHSOUND", &mobjinfo_t::Flags4_ex, 0, 2},
  };
  for (const auto& c : cases) {
    mobjinfo[3].*c.field = c.start;
    // MF_TRANSLUCENT writes its bit here and not to Flags, so the word is cleared between cases.
    // Where Flags_ex is itself under test it gets its start value again, which a plain clear would
    // wipe.
    mobjinfo[3].Flags_ex = c.field == &mobjinfo_t::Flags_ex ? c.start : 0;
    EXPECT_EQ(Parse("THING 4\n" + c.line + "\n"), "") << c.line;
    EXPECT_EQ(mobjinfo[3].*c.field, c.expected) << c.line;
  }
  // Checks both halves of the exception: the BITS line leaves Flags as it was and sets bit 1 in
  // Flags_ex, the bit EX_TRANSPARENT gives.
  mobjinfo[3].Flags = 0x100;
  mobjinfo[3].Flags_ex = 0;
  Parse("THING 4\nBITS = MF_TRANSLUCENT\n");
  EXPECT_EQ(mobjinfo[3].Flags, 0x100u);
  EXPECT_EQ(mobjinfo[3].Flags_ex, 1u);
}

TEST_F(DehParseTest, FixedValues) {
  struct {
    const char* text;
    int32_t expected;
  } cases[] = {{"1.5", 98304}, {"1", 1},         {"100.0", 100}, {"0,5", 32768},
               {"-0.25", -16384}, {"64.5", 64}, {"100.5", 100}, {"32768", 32768},
               {"64", 64},      {"-64.0", -4194304}};
  for (const auto& c : cases) EXPECT_EQ(DEH_FixedValue(c.text, 64), c.expected) << c.text;
  // The same rule seen through the thing keys: 0.5 and 2.0 are scaled to 32768 and 131072, and
  // 100.5 is cut to 100.
  Parse("THING 4\nSCALE = 0.5\nGRAVITY = 2.0\nPUSHFACTOR = 100.5\n");
  EXPECT_EQ(mobjinfo[3].Scale, 32768);
  EXPECT_EQ(mobjinfo[3].Gravity, 131072);
  EXPECT_EQ(mobjinfo[3].PushFactor, 100);
}

// A fraction past what 32 bits hold gets the nearest value they do hold,
// with a warning; values they hold, the edges too, stay as they are.
TEST_F(DehParseTest, FixedValuesPastThirtyTwoBitsAreClamped) {
  // The two edges are not alike: -2147483648 fits 32 bits and passes silently, while 2147483648 is
  // one too many and is clamped. 1.0E999 is past even a double and still ends at the same limit.
  struct {
    const char* text;
    int32_t expected;
    const char* printed;
  } cases[] = {
      {"1.0E20", INT32_MAX, "DEH_Parse(): Fixed value out of range = 1.0E20 (Clamped to 2147483647)."},
      {"-1.0E20", INT32_MIN, "DEH_Parse(): Fixed value out of range = -1.0E20 (Clamped to -2147483648)."},
      {"1.0E999", INT32_MAX, "DEH_Parse(): Fixed value out of range = 1.0E999 (Clamped to 2147483647)."},
      {"2147483648.0", INT32_MAX, "DEH_Parse(): Fixed value out of range = 2147483648.0 (Clamped to 2147483647)."},
      {"-2147483648.0", INT32_MIN, ""},
      {"40000,0", 40000, ""},
  };
  for (const auto& c : cases) {
    // Made anew in each pass, so the text it holds belongs to this case alone.
    TCapturePrint print;
    const int32_t value = DEH_FixedValue(c.text, 64);
    EXPECT_EQ(value, c.expected) << c.text;
    // An empty string in the table starts with its NUL, so the test on its first character picks
    // "nothing printed".
    EXPECT_EQ(print.Text(), *c.printed ? Warned(c.printed) : "") << c.text;
  }
  EXPECT_EQ(Parse("THING 4\nSCALE = 1.0E20\nGRAVITY = 0.5\n"),
            Warned("DEH_Parse(): Fixed value out of range = 1.0E20 (Clamped to 2147483647)."));
  EXPECT_EQ(mobjinfo[3].Scale, INT32_MAX);
  EXPECT_EQ(mobjinfo[3].Gravity, 32768) << "the block goes on";
}

TEST_F(DehParseTest, StateValuesOfThings) {
  struct {
    std::string value;
    // The base is known only at run time, so -2 stands in the table for n_ + 3 and is resolved in
    // the loop.
    int32_t expected;  // -2: the base plus 3
    std::string printed;
  } cases[] = {
      {"NEWFRAME 3", -2, ""},
      {"NEWSTATE 3", -2, ""},
      {"ORIGINALFRAME 7", 7, ""},
      {"ORIGINALSTATE 8", 8, ""},
      {"12", 12, ""},
      {"NEWFRAME X", 55, Warned("DEH_Parse(): After NEWFRAME keyword found invalid numeric X (Think number = 3)")},
      {"ORIGINALSTATE -4", 55,
       Warned("DEH_Parse(): After ORIGINALSTATE keyword found invalid numeric -4 (Think number = 3)")},
  };
  for (const auto& c : cases) {
    // 55 marks the field as untouched: a keyword followed by an invalid number must warn and leave
    // it there.
    mobjinfo[3].SpawnState = 55;
    // The new states come later in the same text.
    const std::string text = "THING 4\nINITIAL FRAME = " + c.value + "\nFRAME NEW 3\nDURATION = 1\n";
    // The text also creates states up to n_ + 3. Without them the check at the end of the parse
    // would find the field outside the table, set it to 0 and print a warning of its own.
    EXPECT_EQ(Parse(text), c.printed) << c.value;
    EXPECT_EQ(mobjinfo[3].SpawnState, c.expected == -2 ? n_ + 3 : c.expected) << c.value;
    // Drops the states this case appended, so that n_ is the base again for the next one.
    SetUp();
  }
}

TEST_F(DehParseTest, ValueKindsOfThings) {
  // The words of a list must match the field's size: four for ammo, nine for weapons. A wrong
  // count is refused with a warning that tells how many were found.
  struct {
    std::string line;
    std::string printed;
  } cases[] = {
      {"RENDERSTYLE = 2", ""},
      {"RENDERSTYLE = 4", Warned("DEH_Parse(): Wrong renderstyle = 4 (Think number = 3).")},
      {"RENDERSTYLE = ADD", ""},
      {"AMMO ADD = 1 2 3", Warned("DEH_Parse(): Wrong ammo values = 1 2 3 (Count is = 3).")},
      {"WEAPON ADD = 1,0", Warned("DEH_Parse(): Wrong weapon values = 1,0 (Count is = 2).")},
  };
  for (const auto& c : cases) {
    mobjinfo[3].RenderStyle = 1;
    EXPECT_EQ(Parse("THING 4\n" + c.line + "\n"), c.printed) << c.line;
    // A case without a warning sets the style to 2, by number or by the word ADD. The others leave
    // it at 1, either because the style is refused or because the line is about something else.
    EXPECT_EQ(mobjinfo[3].RenderStyle, c.printed.empty() ? 2 : 1) << c.line;
  }
  // Commas, bars and blanks separate values alike and may be mixed. YES and TRUE count as 1 in the
  // weapon list.
  EXPECT_EQ(Parse("THING 4\nAMMO ADD = 1, 2|3 -4\nWEAPON ADD = 1,0,YES|0 0 0 TRUE 0 1\n"), "");
  EXPECT_EQ(std::vector<int32_t>(mobjinfo[3].AmmoAdd, mobjinfo[3].AmmoAdd + 4),
            (std::vector<int32_t>{1, 2, 3, -4}));
  EXPECT_EQ(std::vector<uint8_t>(mobjinfo[3].WeaponAdd, mobjinfo[3].WeaponAdd + 9),
            (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 1, 0, 1}));

  // INHERITSFROM takes a table index, so 3 names thing 4 itself and the parent ends as -1, while 2
  // below is accepted. An unknown type name and a non-number also end as -1.
  Parse("THING 4\nINHERITSFROM = 3\nDROPITEM = 2\nMISSILETYPE = NOSUCHTYPE\nHIT POINTS = X\n");
  EXPECT_EQ(mobjinfo[3].InheritsFrom, -1);
  EXPECT_EQ(mobjinfo[3].DropItem, 2);
  EXPECT_EQ(mobjinfo[3].MissileType, -1);
  EXPECT_EQ(mobjinfo[3].SpawnHealth, -1);
  Parse("THING 4\nINHERITSFROM = 2\n");
  EXPECT_EQ(mobjinfo[3].InheritsFrom, 2);

  // Longer than both limits: a pickup message is cut to 64 characters and a name to 30. The
  // message is read back by its stored length, not up to a NUL.
  const std::string letters(100, 'a');
  Parse("THING 4\nPICKUP MESSAGE = " + letters + "\nNAME = " + letters.substr(0, 40) + "\n");
  EXPECT_EQ(std::string(mobjinfo[3].PickupMessage, mobjinfo[3].PickupMessageLength),
            std::string(64, 'A'));
  EXPECT_EQ(Info_GetMobjName(3), std::string(30, 'A'));
}

// Existing states are numbered from 0 to n_ - 1. A NEW number is an offset from the base, so NEW 0
// adds one state and NEWFRAME 2 adds three. FRAMENEW run together is no header, and like VERSION
// it passes without a warning.
TEST_F(DehParseTest, FrameHeaders) {
  struct {
    std::string header;
    std::string printed;
    int32_t added;
  } cases[] = {
      {"FRAME", Warned("DEH_Parse(): State number unspecified after FRAME keyword"), 0},
      {"STATE", Warned("DEH_Parse(): State number unspecified after STATE keyword"), 0},
      {"FRAME NEW", Warned("DEH_Parse(): New state number unspecified after NEW keyword"), 0},
      {"FRAME NEWSTATE", Warned("DEH_Parse(): New state number unspecified after NEWSTATE keyword"), 0},
      {"FRAME NEW X", Warned("DEH_Parse(): Wrong new state number = X"), 0},
      {"FRAME NEW -2", Warned("DEH_Parse(): Wrong new state number = -2"), 0},
      {"FRAME -1", Warned("DEH_Parse(): Wrong state number = -1"), 0},
      {"FRAME " + std::to_string(n_), Warned("DEH_Parse(): Wrong state number = " + std::to_string(n_)), 0},
      {"FRAME NEW 0", "", 1},
      {"FRAMENEW 2", "", 0},
      {"STATE NEWFRAME 2", "", 3},
      {"VERSION 6", "", 0},
  };
  for (const auto& c : cases) {
    SetUp();
    EXPECT_EQ(Parse(c.header + "\nDURATION = 9\n"), c.printed) << c.header;
    ASSERT_EQ(numstates, n_ + c.added) << c.header;
    // The body belongs to the state the header named, which is the last one added.
    if (c.added > 0) EXPECT_EQ(states[numstates - 1].tics, 9) << c.header;
    // The states filled in below the named one must be zeroed: NEWFRAME 2 creates two of them, at
    // n_ and n_ + 1.
    for (int32_t s = n_; s < numstates - 1; ++s) EXPECT_EQ(states[s].tics, 0);
  }
  SetUp();
}

// Mend: a base plus number past a 16-bit next state is refused at once.
TEST_F(DehParseTest, NewStatesStopBelow65536) {
  // The highest offset allowed: n_ + last is 65535, the largest index 16 bits can hold, and the
  // table then has 65536 entries.
  const int32_t last = 65535 - n_;
  EXPECT_EQ(Parse("FRAME NEW " + std::to_string(last + 1) + "\nDURATION = 1\n"),
            Warned("DEH_Parse(): Wrong new state number = " + std::to_string(last + 1)));
  EXPECT_EQ(numstates, n_);
  EXPECT_EQ(Parse("FRAME NEW 2000000000\n"), Warned("DEH_Parse(): Wrong new state number = 2000000000"));
  EXPECT_EQ(Parse("FRAME NEW " + std::to_string(last) + "\n"), "");
  EXPECT_EQ(numstates, 65536);
}

TEST_F(DehParseTest, NextFrameCountsFromTheBaseInNewBlocks) {
  // Inside a NEW block a plain number counts from the base, and ORIGINAL makes it a fixed index.
  // In the block of an existing frame it is the other way round: plain is fixed, and NEWFRAME
  // counts from the base. 65537 keeps its low 16 bits, which gives 1.
  struct {
    std::string header;
    std::string value;
    int32_t expected;  // added to n_ when `based`
    bool based;
  } cases[] = {
      {"FRAME NEW 0", "1", 1, true},         {"FRAME NEW 0", "ORIGINAL 1", 1, false},
      {"FRAME NEW 0", "NEW 2", 2, true},     {"FRAME NEW 0", "ORIGINALSTATE 3", 3, false},
      {"FRAME 5", "7", 7, false},            {"FRAME 5", "NEWFRAME 0", 0, true},
      {"FRAME 5", "65537", 1, false},
  };
  for (const auto& c : cases) {
    SetUp();
    // The later FRAME NEW 2 creates states up to n_ + 2, the highest any case refers to, so none
    // of the values is reset to 0 at the end of the parse.
    const std::string text = c.header + "\nNEXT FRAME = " + c.value + "\nFRAME NEW 2\nDURATION = 1\n";
    EXPECT_EQ(Parse(text), "") << c.header << " " << c.value;
    const int32_t state = c.header == "FRAME 5" ? 5 : n_;
    EXPECT_EQ(states[state].nextstate, (c.based ? n_ : 0) + c.expected) << c.header << " " << c.value;
  }
  SetUp();
}

// Each submit moves the base to the end of the table. The first NEW 0 is n_, the second is n_ + 1
// with 4 tics, and NEW 1 then counts from n_ + 2 and lands on n_ + 3 with 5 tics. A header without
// a body still makes its state.
TEST_F(DehParseTest, SubmitNewStatesMovesTheBase) {
  Parse("FRAME NEW 0\nSUBMITNEWSTATES\nFRAME NEW 0\nDURATION = 4\nSUBMITNEWFRAMES\nFRAME NEW 1\nDURATION = 5\n");
  ASSERT_EQ(numstates, n_ + 4);
  EXPECT_EQ(states[n_ + 1].tics, 4);
  EXPECT_EQ(states[n_ + 3].tics, 5);
  // Each text counts from its own start.
  Parse("FRAME NEW 0\nDURATION = 6\n");
  ASSERT_EQ(numstates, n_ + 5);
  EXPECT_EQ(states[n_ + 4].tics, 6);
}

TEST_F(DehParseTest, FrameKeys) {
  const int32_t sprites = numsprites;
  EXPECT_EQ(Parse("FRAME 5\nSPRITE SUBNUMBER = BRIGHT 3\nDURATION = 12\nDURATION 2 = 13\n"
                  "UNKNOWN 1 = 14\nUNKNOWN 2 = 15\nNEXT FRAME = 65543\nOWNER = 3\n"
                  "FLAGS_EX = STATE_RANDOM_SELECT+REDLIGHT\nSPRITE NUMBER = 2\n"),
            "");
  // BRIGHT adds 32768 to the frame number, so BRIGHT 3 is 32771.
  EXPECT_EQ(states[5].frame, 32771);
  EXPECT_EQ(states[5].tics, 12);
  EXPECT_EQ(states[5].tics2, 13);
  EXPECT_EQ(states[5].misc1, 14);
  EXPECT_EQ(states[5].misc2, 15);
  EXPECT_EQ(states[5].nextstate, 7);  // the low 16 bits
  EXPECT_EQ(states[5].flags_ex, 0x44);
  EXPECT_EQ(states[5].sprite, 2);
  ASSERT_NE(states[5].owners, nullptr);
  EXPECT_GE(states[5].owners->IndexOf(3), 0);

  // An unknown name of four letters appends a sprite, which gets the old count as its index. The
  // other two lines replace whole values: without BRIGHT the frame is plain 7, and no earlier flag
  // survives.
  Parse("FRAME 5\nSPRITE NUMBER = zzzz\nSPRITE SUBNUMBER = 7\nFLAGS_EX = 3\n");
  EXPECT_EQ(numsprites, sprites + 1);
  EXPECT_EQ(states[5].sprite, sprites);
  EXPECT_EQ(states[5].frame, 7);
  EXPECT_EQ(states[5].flags_ex, 3);

  // The unknown key ends the block, so the duration stays at the 12 set above.
  EXPECT_EQ(Parse("FRAME 5\nFOO = 1\nDURATION = 99\n"),
            Warned("DEH_Parse(): Wrong state field = FOO (State number = 5)"));
  EXPECT_EQ(states[5].tics, 12);
}

// Mend: a sprite name of the wrong length warns instead of ending the run.
TEST_F(DehParseTest, BadSpriteNamesWarn) {
  const int32_t sprite = states[5].sprite;
  // numsprites is one past the last index, so as a number it finds nothing; it is then judged as a
  // name and fails on its length.
  for (const std::string& value : {"ABC"s, "ABCDE"s, std::to_string(numsprites)}) {
    EXPECT_EQ(Parse("FRAME 5\nSPRITE NUMBER = " + value + "\n"),
              Warned("Info_GetSpriteNumForName(): Sprite name \"" + value + "\" must have 4 characters"))
        << value;
    EXPECT_EQ(states[5].sprite, sprite);
  }
}

TEST_F(DehParseTest, CodepFrameBindsActions) {
  // An action can be given by number, by name with or without A_, or by an alias such as
  // A_VASKDIE. NULL and 0 clear it.
  struct {
    std::string value;
    actionf_t action;
    std::string printed;
  } cases[] = {
      {"29", A_Look, ""},
      {"LOOK", A_Look, ""},
      {"A_LOOK", A_Look, ""},
      {"A_VASKDIE", A_QuibDie, ""},
      {"NULL", nullptr, ""},
      {"0", nullptr, ""},
      {"339", A_Pain, Warned("DEH_Parse(): Wrong action number = 339 in state 5 (Must be in [0..338])")},
      {"A_NOSUCH", A_Pain, Warned("DEH_Parse(): Unknown action function = \"A_NOSUCH\" in state 5")},
      {"A_NOSUCH(1, 2)", A_Pain, Warned("DEH_Parse(): Unknown action function = \"A_NOSUCH\" in state 5")},
  };
  for (const auto& c : cases) {
    // Set before each case, so a refused value shows as A_Pain still in place.
    states[5].action = A_Pain;
    EXPECT_EQ(Parse("FRAME 5\nCODEP FRAME = " + c.value + "\n"), c.printed) << c.value;
    EXPECT_EQ(states[5].action, c.action) << c.value;
    // Arguments behind an unknown name are dropped along with it. A [CODEPTR] block differs and
    // keeps them.
    EXPECT_EQ(states[5].params, nullptr) << c.value;
  }
}

TEST_F(DehParseTest, CodepFrameArgumentsBecomeAParameterList) {
  Parse("FRAME 5\nCODEP FRAME = A_CUSTOMMISSILE(FOO, 32)\n");
  EXPECT_EQ(states[5].action, A_CustomMissile);
  ASSERT_NE(states[5].params, nullptr);
  // Refers to the list owned by the state, so it must not be used after the next Parse below,
  // which replaces that list.
  TCustomParamList& list = *states[5].params;
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.StrVal(0), "FOO");
  EXPECT_FALSE(list.IsComputed(0));
  EXPECT_TRUE(list.IsComputed(1));
  EXPECT_EQ(list.IntVal(1), 32);
  // The same argument read as fixed point: 32 * 65536 is 2097152.
  EXPECT_EQ(list.FixedVal(1), 2097152);

  // Replaced, the old list is freed (the sanitizer sees a leak otherwise).
  Parse("FRAME 5\nCODEP FRAME = A_JUMP 128 SEE\n");
  EXPECT_EQ(states[5].action, A_Jump);
  ASSERT_NE(states[5].params, nullptr);
  ASSERT_EQ(states[5].params->Count(), 1);
  // Without parentheses nothing is split: all that follows the name becomes one argument.
  EXPECT_EQ(states[5].params->StrVal(0), "128 SEE");

  // No arguments leave the list.
  Parse("FRAME 5\nCODEP FRAME = LOOK\n");
  ASSERT_NE(states[5].params, nullptr);
  EXPECT_EQ(states[5].params->StrVal(0), "128 SEE");
}

TEST_F(DehParseTest, PointerCopiesTheActionTheTextStartedWith) {
  states[20].action = A_Chase;
  states[10].action = nullptr;
  // FRAME 20 is changed to A_Look before the pointer block reads it, yet frame 10 receives
  // A_Chase, so the source must be the actions as they were when the text began.
  EXPECT_EQ(Parse("FRAME 20\nCODEP FRAME = LOOK\nPOINTER 0 (FRAME 10)\nCODEP FRAME = 20\nDURATION = 3\n"), "");
  EXPECT_EQ(states[10].action, A_Chase);
  EXPECT_EQ(states[20].action, A_Look);
  // A pointer block takes a single line; whatever comes next is looked at as a header, so this
  // DURATION reaches no state.
  EXPECT_NE(states[20].tics, 3);  // read as a header

  // A state made in this text gives its current action.
  Parse("FRAME NEW 0\nCODEP FRAME = SCREAM\nPOINTER 7 (FRAME 10)\nCODEP FRAME = " + std::to_string(n_) + "\n");
  EXPECT_EQ(states[10].action, A_Scream);

  // Built after the parses above, so numstates already counts the state they added and is the
  // first index outside the table. The headers with a lost parenthesis or a misspelt FRAM, and the
  // block with another key, are passed over silently.
  struct {
    std::string text;
    std::string printed;
  } cases[] = {
      {"POINTER 0 (FRAME 10)\nCODEP FRAME = -1\n",
       Warned("DEH_Parse(): Invalid state number \"-1\" while parsing CODEP FRAME")},
      {"POINTER 0 (FRAME 10)\nCODEP FRAME = " + std::to_string(numstates) + "\n",
       Warned("DEH_Parse(): Invalid state number \"" + std::to_string(numstates) + "\" while parsing CODEP FRAME")},
      // Mend: the copy never lands outside the table.
      {"POINTER 0 (FRAME " + std::to_string(numstates) + ")\nCODEP FRAME = 20\n",
       Warned("DEH_Parse(): Wrong state number = " + std::to_string(numstates))},
      {"POINTER 0 (FRAME 10\nCODEP FRAME = 20\n", ""},
      {"POINTER 0 (FRAM 10)\nCODEP FRAME = 20\n", ""},
      {"POINTER 0 (FRAME 10)\nDURATION = 20\n", ""},
  };
  for (const auto& c : cases) {
    states[10].action = A_Pain;
    EXPECT_EQ(Parse(c.text), c.printed) << c.text;
    EXPECT_EQ(states[10].action, A_Pain) << c.text;
  }
}

TEST_F(DehParseTest, CodePtrBlocks) {
  states[10].action = A_Pain;
  // Number 339 is past the last action and is skipped here without the warning that CODEP FRAME
  // gives. Neither it nor the misspelt FRAM line ends the block, as frame 14 shows.
  EXPECT_EQ(Parse("[CODEPTR]\nFRAME 10 = LOOK\nFRAME 11 = 30\nFRAME 12 = 339\nFRAM 13 = 1\nFRAME 14 = A_SCREAM\n"), "");
  EXPECT_EQ(states[10].action, A_Look);
  EXPECT_EQ(states[11].action, A_Chase);
  EXPECT_EQ(states[14].action, A_Scream);

  // An unknown name keeps the action but its arguments replace the list.
  Parse("CODEPTR\nFRAME 10 = NOSUCH(1)\n");
  EXPECT_EQ(states[10].action, A_Look);
  ASSERT_NE(states[10].params, nullptr);
  ASSERT_EQ(states[10].params->Count(), 1);
  EXPECT_EQ(states[10].params->IntVal(0), 1);
  Parse("CODEPTR\nFRAME 10 = NOSUCH(2, 3)\n");
  EXPECT_EQ(states[10].params->Count(), 2);

  // Mend: a frame past the table is refused.
  EXPECT_EQ(Parse("[CODEPTR]\nFRAME " + std::to_string(numstates) + " = LOOK\nFRAME 15 = LOOK\n"),
            Warned("DEH_Parse(): Wrong state number = " + std::to_string(numstates)));
  // The refused frame number did not end the block either.
  EXPECT_EQ(states[15].action, A_Look);
}

// Mend: state fields written unchecked are brought back into the table when
// the parse ends.
TEST_F(DehParseTest, StateFieldsOutsideTheTableBecomeZero) {
  // Well past the last state, and no header in the text adds any.
  const std::string big = std::to_string(n_ + 50);
  // X is not a number and is stored as -1, so it is caught at the end together with the two
  // indexes that are too high. The warnings come in the order things, then frames.
  EXPECT_EQ(Parse("THING 4\nINITIAL FRAME = X\nDEATH FRAME = " + big + "\nFRAME 6\nNEXT FRAME = " + big + "\n"),
            Warned("DEH_Parse(): INITIAL FRAME of thing 3 names state -1 outside the state table, 0 used") +
                Warned("DEH_Parse(): DEATH FRAME of thing 3 names state " + big + " outside the state table, 0 used") +
                Warned("DEH_Parse(): NEXT FRAME of frame 6 names state " + big + " outside the state table, 0 used"));
  EXPECT_EQ(mobjinfo[3].SpawnState, 0);
  EXPECT_EQ(mobjinfo[3].DeathState, 0);
  EXPECT_EQ(states[6].nextstate, 0);
  // A state made later in the same text is inside.
  EXPECT_EQ(Parse("THING 4\nSEE FRAME = 1\nFIRST MOVING FRAME = NEWFRAME 2\nFRAME NEW 2\n"),
            Warned("DEH_Parse(): Wrong think field = SEE FRAME (Think number = 3)"));
  // Read afresh instead of using n_, since earlier parses in this test may have grown the table.
  const int32_t base = numstates;
  EXPECT_EQ(Parse("THING 4\nFIRST MOVING FRAME = NEWFRAME 2\nFRAME NEW 2\nDURATION = 1\n"), "");
  EXPECT_EQ(mobjinfo[3].SeeState, base + 2);
}

// The parse stops at the end even with a header waiting.
TEST_F(DehParseTest, AHeaderEndingTheLastBlockIsNotActedOn) {
  // The text stops right at the header, so no state is made. With line ends behind it, as in the
  // second text, the same header is carried out.
  Parse("THING 4\nMASS = 3\nFRAME NEW 0");
  EXPECT_EQ(numstates, n_);
  Parse("THING 4\nMASS = 3\nFRAME NEW 0\n\n");
  EXPECT_EQ(numstates, n_ + 1);
}

}  // namespace
