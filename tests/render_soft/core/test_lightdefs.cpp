// The LIGHTDEF language (values, names, the owner lines and their warnings)
// and the animation of point, flicker and pulse lights, against a small
// state and type table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_lists.h"
#include "Base/m_random.h"
#include "render_soft/core/r_lightdefparse.h"
#include "render_soft/core/r_lightdefs.h"
#include "support/test_support.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_ticker.h"
#include "world/named_types.h"

namespace {

// Feeds short texts to the light parser and compares the stored definitions, the printed warnings
// and the (type, light) pairs hung on a six-state table. The fixture points the global state,
// sprite and type tables at its own small arrays, so every expected pair can be read off SetUp.
// Parsed definitions pile up in the global lightdefs, and a light's number is its index there, so
// tests free them when they need to count from 0. The derived animation fixture then moves
// leveltime and reads the colour, size and offset that a definition gives at that tic.
class LightDefinitions : public ::testing::Test {
 protected:
  void SetUp() override {
    // 0 the null state; 1 SHIP A, 2 SHIP B, 3 BOOM A, 4 BOOM B, 5 SHIP A.
    const int32_t sprites[6] = {2, 0, 0, 1, 1, 0};
    // Frame 0 is letter A and 1 is B. State 3 carries the bit 0x8000 beside its frame number, so a
    // frame field is more than a plain letter index.
    const int32_t frames[6] = {0, 0, 1, 0 | 0x8000, 1, 0};
    for (int32_t i = 0; i < 6; i++) {
      table[i] = {};
      table[i].sprite = sprites[i];
      table[i].frame = frames[i];
    }
    states = table;
    numstates = 6;
    sprnames = names;
    numsprites = 3;
    // Types are numbered in this order, so Ship is type 0 in the expected pairs. Its own states
    // include state 1 but not 2 or 5, although those show the same sprite.
    InstallNamedTypes(types, {{"Ship", 1}, {"Barrel", 3}, {"Crate", 4}});
    devparm = false;
    leveltime = 0;
    // Phases and random offsets draw from this cursor, so a fixed start makes each test
    // repeatable.
    lightrandomcursor = 0;
  }
  // The definitions go while table still exists, because the lists of pairs hang on its states.
  void TearDown() override { R_FreeLightDefinitions(); }

  // Returns what the parser printed, so an empty string means it gave no warning. Definitions of
  // earlier calls stay, and new ones are numbered after them.
  static std::string Parse(const std::string& text) {
    TCapturePrint print;
    SC_ParceDynamicLight(text);
    return print.Text();
  }
  // Every (type, light) pair of a state.
  std::vector<std::pair<int32_t, int32_t>> Pairs(int32_t state) const {
    std::vector<std::pair<int32_t, int32_t>> out;
    const T2DNumberList* list = table[state].dlights;
    // A state without lights has a null list, which gives an empty result here.
    for (int32_t i = 0; list && i < list->Count(); i++) out.emplace_back(list->Get(i).x, list->Get(i).y);
    return out;
  }

  // These globals are captured while the fixture is constructed, before SetUp points them at the
  // arrays below.
  TKeep<state_t*, int32_t, uint32_t*, int32_t, mobjinfo_t*, int32_t, int32_t, int32_t> keep{
      states, numstates, sprnames, numsprites, mobjinfo, nummobjtypes, leveltime, lightrandomcursor};
  state_t table[6];
  uint32_t names[4] = {Info_PackSpriteName("SHIP"), Info_PackSpriteName("BOOM"), Info_PackSpriteName("TNT1"), 0};
  mobjinfo_t types[3];
};

using TPairs = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(LightDefinitions, PropertiesAreStoredInTheirForms) {
  struct TCase {
    const char* text;
    void (*check)(const lightdef_t&);
  };
  // Keywords match in either case and braces are optional. Secondary values that the text leaves
  // out follow the primary ones, as size 24 fills both sizes.
  const TCase cases[] = {
      {"pointlight a color 1 0.5 0.25 size 24",
       [](const lightdef_t& d) {
         EXPECT_EQ(d.kind, LIGHT_POINT);
         EXPECT_EQ(d.color1[1], 0.5f);
         EXPECT_EQ(d.color2[2], 0.25f);
         EXPECT_EQ(d.size1, 24.0f);
         EXPECT_EQ(d.size2, 24.0f);
       }},
      {"FLICKERLIGHT2 a INTERVAL 2.0 CHANCE 2 COLORCHANCE 0.5 COLORINTERVAL 0",
       [](const lightdef_t& d) {
         EXPECT_EQ(d.kind, LIGHT_FLICKER);
         // 1146880 is 17.5 x 65536: an interval of 2.0 becomes half of 35 tics in 16.16 fixed
         // point.
         EXPECT_EQ(d.interval, 1146880);
         // Chances are held as 0 to 255: 2 is cut to 255, 0.5 becomes 128, and the negative one in
         // the next case becomes 0.
         EXPECT_EQ(d.chance, 255);
         EXPECT_EQ(d.colorchance, 128);
         EXPECT_EQ(d.colorinterval, 0);
       }},
      {"flickerlight a chance -1 interval -3", [](const lightdef_t& d) {
         EXPECT_EQ(d.chance, 0);
         EXPECT_EQ(d.interval, 0);
       }},
      // COLOR after COLOR2 overwrites the secondary colour.
      {"pulselight a color2 0 1 0 color 1 0 0 size2 8", [](const lightdef_t& d) {
         EXPECT_EQ(d.kind, LIGHT_PULSE);
         EXPECT_EQ(d.color2[0], 1.0f);
         EXPECT_EQ(d.color2[1], 0.0f);
         EXPECT_EQ(d.size2, 8.0f);
       }},
      {"pointlight a { primaryoffset 1 2 3 secondaryoffset 4 5 6 randomoffset }", [](const lightdef_t& d) {
         EXPECT_EQ(d.offset1[2], 3.0f);
         EXPECT_EQ(d.offset2[0], 4.0f);
         EXPECT_TRUE(d.randomoffset);
         // The value -1 differs from the leveltime of 0 set in SetUp, so it cannot pass for an
         // update already made in that tic.
         EXPECT_EQ(d.lastupdate, -1);
       }},
  };
  for (const TCase& c : cases) {
    // Without this the new definition would not be at index 0, and the size check would fail from
    // the second case on.
    R_FreeLightDefinitions();
    EXPECT_EQ(Parse(c.text), "") << c.text;
    ASSERT_EQ(lightdefs.size(), 1u) << c.text;
    EXPECT_EQ(lightdefs[0].name, "A") << c.text;
    c.check(lightdefs[0]);
  }
}

TEST_F(LightDefinitions, NamesAreUpperCasedCutAndTheLaterOneIsFound) {
  // The first name has 36 characters and keeps 32. The unknown word junk is skipped without a
  // warning, while the last keyword, which has no name after it, warns and adds no definition.
  EXPECT_EQ(Parse("pointlight abcdefghijklmnopqrstuvwxyz0123456789 size 4\n"
                  "pointlight twin size 1 pointlight TWIN size 2 junk pointlight"),
            "I_Warning: SC_ParceDynamicLight(): Token expected at line 2\r\n");
  ASSERT_EQ(lightdefs.size(), 3u);
  EXPECT_EQ(lightdefs[0].name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  // Both twins stay stored under one name, and the search returns the later index, 2 and not 1.
  EXPECT_EQ(R_FindLightDefinition("twin"), 2);
  EXPECT_EQ(R_FindLightDefinition("nothing"), -1);
  // The phases come from the renderer's light cursor, high byte first.
  EXPECT_NE(lightdefs[1].phase, lightdefs[2].phase);
  // A phase is made of two random bytes, so it stays below 65536.
  EXPECT_LT(lightdefs[2].phase, 65536);
}

TEST_F(LightDefinitions, OwnerLinesAttachLightsAndWarn) {
  // In a pair the first number is the type, with -1 standing for every type, and the second is the
  // light's index. Warnings give names in upper case, except that a known type appears as the type
  // table spells it.
  const struct {
    const char* owners;
    TPairs state1, state2, state3;
    std::string warnings;
  } cases[] = {
      {"object ship\nframe SHIPA light L", {{0, 0}}, {}, {}, ""},
      // No frame letter: every frame of the sprite among the type's states.
      {"object ship\nframe SHIP light L", {{0, 0}}, {}, {}, ""},
      // Not among the type's states: the match runs over all states.
      {"object ship\nframe BOOMB light L", {}, {}, {}, ""},
      {"object -1\nframe BOOM light L", {}, {}, {{-1, 0}}, ""},
      {"object nothing\nframe SHIPA light L", {}, {}, {},
       "I_Warning: SC_ParceDynamicLight(): Unknown object \"NOTHING\" at line 1\r\n"},
      {"object ship\nframe SHIPA light M", {}, {}, {},
       "I_Warning: SC_ParceDynamicLight(): Unknown light M at line 2\r\n"},
      {"object ship\nframe SHI light L\nframe XXXXA light L", {}, {}, {},
       "I_Warning: SC_ParceDynamicLight(): Unknown sprite SHI at line 2\r\n"
       "I_Warning: SC_ParceDynamicLight(): Unknown sprite XXXXA at line 3\r\n"},
      {"object ship\nframe SHIPZ light L", {}, {}, {},
       "I_Warning: SC_ParceDynamicLight(): Can not determine light for object \"Ship\", line 2: \"FRAME SHIPZ "
       "LIGHT L\",\r\n"},
      {"object -1\nframe SHIPZ light L", {}, {}, {},
       "I_Warning: SC_ParceDynamicLight(): Can not determine light owner, line 2: \"FRAME SHIPZ LIGHT L\",\r\n"},
  };
  for (const auto& c : cases) {
    // Freeing must also empty the lists on the states: the BOOMB case expects nothing on state 1,
    // right after a case that attached a light there.
    R_FreeLightDefinitions();
    const std::string text = std::string("pointlight l size 8\n") + c.owners;
    // Line numbers count from the light definition's line.
    std::string warnings = c.warnings;
    // The light definition in front pushes the owner lines down by one, so the digit after each
    // "line " goes up by one: 2 becomes 3. This raises a single character, so the numbers in the
    // cases must stay below 9.
    for (size_t at = warnings.find("line "); at != std::string::npos; at = warnings.find("line ", at + 5))
      warnings[at + 5] = static_cast<char>(warnings[at + 5] + 1);
    EXPECT_EQ(Parse(text), warnings) << c.owners;
    EXPECT_EQ(Pairs(1), c.state1) << c.owners;
    EXPECT_EQ(Pairs(2), c.state2) << c.owners;
    EXPECT_EQ(Pairs(3), c.state3) << c.owners;
  }
  // BOOMB of a ship: found among all states.
  R_FreeLightDefinitions();
  Parse("pointlight l\nobject ship\nframe BOOMB light L");
  EXPECT_EQ(Pairs(4), (TPairs{{0, 0}}));
}

// A block's braces on lines of their own are no fault of the text.
TEST_F(LightDefinitions, BracesOnLinesOfTheirOwnWarnOfNothing) {
  EXPECT_EQ(Parse("pointlight l\n{\n color 1 0 0\n size 8\n}\nobject ship\n{\nframe SHIPA light L\n}\n"), "");
  EXPECT_EQ(Pairs(1), (TPairs{{0, 0}}));
}

TEST_F(LightDefinitions, AFrameWhoseLightClauseIsOnTheNextLineIsAnUnknownToken) {
  const std::string out = Parse("pointlight l\nobject ship {\n frame SHIPA\n { light L }\n}");
  // The search looks for this one warning within the output, so others may stand beside it.
  EXPECT_NE(out.find("SC_ParceDynamicLight(): Unknown token SHIPA at line 3\r\n"), std::string::npos) << out;
  EXPECT_EQ(table[1].dlights, nullptr);
}

TEST_F(LightDefinitions, ALaterTextReplacesPairsOfTheSameTypeAndState) {
  Parse("pointlight a pointlight b\nobject ship\nframe SHIPA light A\nframe SHIPA light B\n"
        "object -1\nframe SHIPA light A");
  // Two lines for the same type and state within one text are both kept, in the order written.
  // Light 0 for type -1 is a separate pair.
  EXPECT_EQ(Pairs(1), (TPairs{{0, 0}, {0, 1}, {-1, 0}}));
  // State 5 also shows SHIP A but is not among Ship's states, so only the line for -1 reaches it.
  EXPECT_EQ(Pairs(5), (TPairs{{-1, 0}}));
  Parse("pointlight c\nobject ship\nframe SHIPA light C");
  // The second text removes both pairs of type 0 and adds its own at the end; the pair of type -1
  // stays. Light C has index 2 because A and B are still stored.
  EXPECT_EQ(Pairs(1), (TPairs{{-1, 0}, {0, 2}}));
  // Without OBJECT the owner lines are not read.
  Parse("pointlight d\nframe SHIPA light D");
  EXPECT_EQ(Pairs(1), (TPairs{{-1, 0}, {0, 2}}));
}

class LightAnimation : public LightDefinitions {
 protected:
  // Returns a reference to values that a later call may change, so a test that compares two
  // moments must copy them first.
  const lightvalues_t& Animate(int32_t time) {
    leveltime = time;
    return *R_AnimateLightDefinition(0);
  }
};

TEST_F(LightAnimation, FlickerChangesAtMostOnceASecond) {
  Parse("flickerlight f color 1 0 0 color2 0 0 1 colorchance 0.5 size 10 size2 20 chance 0.5");
  std::vector<float> reds, sizes;
  for (int32_t t = 0; t < 35 * 40; t += 7) {
    const lightvalues_t now = Animate(t);
    // This is the last tic of the same second: for t = 42 it is 42 - 7 + 34 = 69, and the second
    // runs from 35 to 69. Both samples must agree.
    const lightvalues_t again = Animate(t - t % 35 + 34);
    EXPECT_EQ(now.color[0], again.color[0]) << t;
    EXPECT_EQ(now.size, again.size) << t;
    reds.push_back(now.color[0]);
    sizes.push_back(now.size);
  }
  // Over forty seconds both values are picked.
  EXPECT_NE(std::count(reds.begin(), reds.end(), 1.0f), 0);
  EXPECT_NE(std::count(reds.begin(), reds.end(), 0.0f), 0);
  EXPECT_NE(std::count(sizes.begin(), sizes.end(), 20.0f), 0);
}

TEST_F(LightAnimation, PointLightMovesOnlyItsRandomOffsetOncePerTic) {
  Parse("pointlight p color 0 1 0 size 16 offset 10 20 30 offset2 0 0 0 randomoffset");
  const int32_t before = lightrandomcursor;
  const lightvalues_t first = Animate(5);
  EXPECT_EQ(first.color[1], 1.0f);
  EXPECT_EQ(first.size, 16.0f);
  EXPECT_EQ(lightrandomcursor - before, 3);  // one byte per axis
  Animate(5);
  // A second call in the same tic must reuse the offset. New bytes for each drawn frame would make
  // the light shake faster at higher frame rates.
  EXPECT_EQ(lightrandomcursor - before, 3);
  Animate(6);
  EXPECT_EQ(lightrandomcursor - before, 6);
  // A copy of the old cursor replays the first byte drawn. The secondary offset is 0, so the x
  // offset is that byte's share of 10.
  int32_t cursor = before;
  const float r = M_CursorRandom(cursor);
  EXPECT_FLOAT_EQ(first.offset[0], r * 10 / 255);
}

TEST_F(LightAnimation, PulseBlendsPrimaryAndSecondaryAlsoLateInALevel) {
  Parse("pulselight p color 1 0.5 0 color2 0 0.5 1 colorinterval 0.7 size 40 size2 20 interval 0.3");
  const lightdef_t& d = lightdefs[0];
  // From tic 32768 on, t x 65536 no longer fits a signed 32-bit integer, so the later times need
  // 64-bit arithmetic.
  for (int32_t t : {0, 1, 100, 32767, 32768, 40000, 57344, 200000}) {
    const lightvalues_t v = Animate(t);
    const int64_t s = ((int64_t{t} * 65536 + d.phase) * 65536) / d.colorinterval;
    // h is the weight of the primary colour: red, present only there, equals h, and blue, present
    // only in the secondary, equals 1 - h. Green is 0.5 in both and must not move.
    const float h = static_cast<float>(s % d.colorinterval) / static_cast<float>(d.colorinterval);
    EXPECT_FLOAT_EQ(v.color[0], h) << t;
    EXPECT_FLOAT_EQ(v.color[2], 1 - h) << t;
    EXPECT_FLOAT_EQ(v.color[1], 0.5f) << t;
    EXPECT_GE(v.size, 20.0f) << t;
    EXPECT_LE(v.size, 40.0f) << t;
  }
}

TEST_F(LightAnimation, NoSimulationCursorMoves) {
  Parse("flickerlight f colorchance 0.5 chance 0.5 randomoffset pulselight p colorchance 0.3 randomoffset");
  // If drawing moved one of these three cursors, the random numbers seen by the game would depend
  // on how many frames were drawn.
  const int32_t play = P_RandomIndex(), ext = P_ExtRandomIndex(), misc = M_MiscRandomIndex();
  for (int32_t frame = 0; frame < 100; frame++) {
    leveltime = frame * 11;
    R_AnimateLightDefinition(0);
    R_AnimateLightDefinition(1);
  }
  EXPECT_EQ(P_RandomIndex(), play);
  EXPECT_EQ(P_ExtRandomIndex(), ext);
  EXPECT_EQ(M_MiscRandomIndex(), misc);
}

}  // namespace
