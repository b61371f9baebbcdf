/*
 * Checks how the list of switch textures is built and how lines flip them. The list comes from a
 * SWITCHES lump, or from a built-in table without one, and holds pairs of off and on texture
 * numbers. Using a line swaps the first texture of its front side found in a pair and plays a
 * sound; a reusable line may also start a button that swaps it back later. Textures and lump must
 * be in place before P_InitSwitchList, which turns names into numbers. Buttons and heard sounds
 * are global, so SetUp clears both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sector_ring.h"
#include "sound/s_sound.h"
#include "world/p_mapeffects.h"
#include "world/p_switch.h"
#include "world_fixture.h"

namespace {

// One SWITCHES record: off name, on name, episode.
std::string SwitchRecord(const std::string& off, const std::string& on, int16_t episode) {
  // Two nine-byte names, then a 16-bit episode, low byte first. Each replace puts in as many bytes
  // as it takes out, so the length stays 20 and short names keep their zero padding: "SW1A" leaves
  // five zeros. A name of nine or more fills its field without a terminator.
  std::string record(20, '\0');
  record.replace(0, std::min<size_t>(off.size(), 9), off.substr(0, 9));
  record.replace(9, std::min<size_t>(on.size(), 9), on.substr(0, 9));
  record[18] = static_cast<char>(episode & 0xFF);
  record[19] = static_cast<char>((episode >> 8) & 0xFF);
  return record;
}

struct heard_t {
  const void* origin;
  int32_t sound;
};
std::vector<heard_t> heard;

class Switches : public TWorldTest {
 protected:
  void SetUp() override {
    TWorldTest::SetUp();
    heard.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { heard.push_back({origin, sound}); };
    P_ClearButtons();
  }
  void TearDown() override {
    S_SoundWatch = nullptr;
    // Buttons hold pointers to lines, which may be a test's own locals, so none may stay for the
    // next test.
    P_ClearButtons();
    P_ClearLevelArrays();
    TWorldTest::TearDown();
  }

  void InstallSwitches(const std::string& bytes) {
    TWadWriter wad;
    wad.AddData("SWITCHES", bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(TMapBuilder::InstallWad(wad, dir.File("switches.wad")));
  }

  // A flat list of off, on, off, on. The numbers are positions in textures.textures plus one, as 0
  // is no texture.
  std::vector<int32_t> Pairs() {
    std::vector<int32_t> pairs;
    for (int32_t i = 0; i < 2 * P_NumSwitchPairs(); i++) pairs.push_back(P_SwitchTexture(i));
    return pairs;
  }
};

TEST_F(Switches, TheBuiltInListSkipsTheThirdEpisode) {
  textures.textures.clear();
  for (const char* name : {"SW1BRCOM", "SW1STRTN", "SW1BLUE", "SW1WOOD", "SW1PANEL", "SW1SKULL"}) {
    textures.textures.push_back(name);
    textures.textures.push_back(std::string("SW2") + (name + 3));
  }
  // With the WAD closed there is no SWITCHES lump, so the built-in list is used. The first four
  // pairs stay, as textures 1 to 8; PANEL and SKULL go.
  W_ShutDown();
  P_InitSwitchList();
  EXPECT_EQ(Pairs(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  // All forty pairs present: twenty-nine kept.
  textures.textures.clear();
  const char* all[] = {"BRCOM", "BRN1",  "BRN2",  "BRNGN", "BROWN", "COMM",  "COMP",  "DIRT",  "EXIT",  "GRAY",
                       "GRAY1", "METAL", "PIPE",  "SLAD",  "STARG", "STON1", "STON2", "STONE", "STRTN", "BLUE",
                       "CMT",   "GARG",  "GSTON", "HOT",   "LION",  "SATYR", "SKIN",  "VINE",  "WOOD",  "PANEL",
                       "ROCK",  "MET2",  "WDMET", "BRIK",  "MOD1",  "ZIM",   "STON6", "TEK",   "MARB",  "SKULL"};
  for (const char* name : all) {
    textures.textures.push_back(std::string("SW1") + name);
    textures.textures.push_back(std::string("SW2") + name);
  }
  P_InitSwitchList();
  EXPECT_EQ(P_NumSwitchPairs(), 29);
}

TEST_F(Switches, UnknownTexturesAreSkippedAndNamedWithTheDeveloperSwitch) {
  textures.textures = {"SW1A", "SW2A", "SW2B"};
  // The second record lacks SW1B and the third is of episode 3, so the first and the fourth
  // remain, both as textures 1 and 2.
  const std::string lump = SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("SW1B", "SW2B", 2) +
                           SwitchRecord("SW1A", "SW2A", 3) + SwitchRecord("SW1A", "SW2A", 1);
  InstallSwitches(lump);
  {
    TCapturePrint print;
    P_InitSwitchList();
    EXPECT_EQ(print.Text(), "");
  }
  EXPECT_EQ(Pairs(), (std::vector<int32_t>{1, 2, 1, 2})) << "the lump's last record is a pair and still ends it";
  devparm = true;
  TCapturePrint print;
  P_InitSwitchList();
  EXPECT_EQ(print.Text(), "I_Warning: P_InitSwitchList(): Unknown texture \"SW1B\"\r\n");
}

TEST_F(Switches, TheLumpEndsAtAnEndRecordOrATornOne) {
  textures.textures = {"SW1A", "SW2A", "SW1B", "SW2B", "SW1LONGN", "SW2LONGN"};
  // Episode -1 or an empty off name ends the list, so the good pair behind it is not read, and a
  // 19-byte record is too short to count. SW1LONGNAME is stored as SW1LONGNA yet matches the
  // texture SW1LONGN, so eight characters decide.
  struct case_t {
    std::string lump;
    std::vector<int32_t> pairs;
  } cases[] = {
      {SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("SW1B", "SW2B", -1) + SwitchRecord("SW1B", "SW2B", 1), {1, 2}},
      {SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("", "SW2B", 1) + SwitchRecord("SW1B", "SW2B", 1), {1, 2}},
      {SwitchRecord("SW1B", "SW2B", 2) + SwitchRecord("SW1A", "SW2A", 1).substr(0, 19), {3, 4}},
      {SwitchRecord("SW1LONGNAME", "SW2LONGNAME", 1), {5, 6}},
      {"", {}},
  };
  for (const case_t& c : cases) {
    InstallSwitches(c.lump);
    P_InitSwitchList();
    EXPECT_EQ(Pairs(), c.pairs);
  }
}

// A switch line in front of sector 0 of a small ring, with the pairs
// (1 on 2) and (3 on 4).
class SwitchLines : public Switches {
 protected:
  void SetUp() override {
    Switches::SetUp();
    textures.textures = {"SW1A", "SW2A", "SW1B", "SW2B", "PLAIN"};
    InstallSwitches(SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("SW1B", "SW2B", 1));
    P_InitSwitchList();
    ring.Install();
  }
  side_t& Front(int32_t line) { return ring.sides[static_cast<size_t>(ring.lines[static_cast<size_t>(line)].sidenum[0])]; }

  TSectorRing ring{{}, {{}, {}, {}}};
};

TEST_F(SwitchLines, TheTopFlipsFirstWithTheSwitchSound) {
  line_t* line = &ring.lines[0];
  line->Special = 62;
  Front(0).TopTexture = 1;
  Front(0).MiddleTexture = 1;
  Front(0).BottomTexture = 3;
  // False makes this a one-time use, which clears the special. The middle holds a switch texture
  // too, but stays because the top matched first.
  P_ChangeSwitchTexture(line, false);
  EXPECT_EQ(Front(0).TopTexture, 2);
  EXPECT_EQ(Front(0).MiddleTexture, 1);
  EXPECT_EQ(Front(0).BottomTexture, 3);
  EXPECT_EQ(line->Special, 0);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].origin, &ring.sectors[0].soundorg);
  EXPECT_EQ(heard[0].sound, 23);

  // The on texture flips back; the exit switch has its own sound.
  Front(0).MiddleTexture = 5;
  line->Special = 11;
  P_ChangeSwitchTexture(line, true);
  EXPECT_EQ(Front(0).TopTexture, 1);
  EXPECT_EQ(line->Special, 11);
  EXPECT_EQ(heard.back().sound, 24);

  // A side without a switch texture: no sound, no change.
  heard.clear();
  // Texture 5 is PLAIN, in no pair. The one-time use still clears the special though nothing
  // flips.
  Front(1).TopTexture = Front(1).MiddleTexture = Front(1).BottomTexture = 5;
  ring.lines[1].Special = 11;
  P_ChangeSwitchTexture(&ring.lines[1], false);
  EXPECT_EQ(Front(1).TopTexture, 5);
  EXPECT_EQ(ring.lines[1].Special, 0);
  EXPECT_TRUE(heard.empty());
}

// "-" is texture 0, no texture: as a switch it would match every empty side.
TEST_F(SwitchLines, ANoTextureNameAddsNoPair) {
  // One side without a texture is enough to drop a record, whichever side it is; that leaves
  // textures 3 and 4.
  InstallSwitches(SwitchRecord("-", "SW2A", 1) + SwitchRecord("SW1A", "-", 1) + SwitchRecord("SW1B", "SW2B", 1));
  devparm = true;
  {
    TCapturePrint print;
    P_InitSwitchList();
    EXPECT_EQ(print.Text(),
              "I_Warning: P_InitSwitchList(): Unknown texture \"-\"\r\n"
              "I_Warning: P_InitSwitchList(): Unknown texture \"-\"\r\n");
  }
  devparm = false;
  EXPECT_EQ(Pairs(), (std::vector<int32_t>{3, 4}));
  Front(0).TopTexture = 0;
  Front(0).MiddleTexture = 3;
  Front(0).BottomTexture = 0;
  P_ChangeSwitchTexture(&ring.lines[0], false);
  EXPECT_EQ(Front(0).TopTexture, 0) << "an empty top is no switch";
  EXPECT_EQ(Front(0).MiddleTexture, 4);
  EXPECT_EQ(Front(0).BottomTexture, 0);
}

TEST_F(SwitchLines, AButtonTurnsTheSwitchBackAfterTwentyEightTics) {
  line_t* line = &ring.lines[0];
  line->Special = 63;
  Front(0).BottomTexture = 3;
  P_ChangeSwitchTexture(line, true);
  EXPECT_EQ(Front(0).BottomTexture, 4);
  EXPECT_EQ(line->Special, 63);
  EXPECT_EQ(buttonlist[0].line, line);
  EXPECT_EQ(buttonlist[0].where, bottom);
  EXPECT_EQ(buttonlist[0].btexture, 3);
  EXPECT_EQ(buttonlist[0].btimer, 28);

  // Used again while its button runs: it flips, but gets no second button.
  P_ChangeSwitchTexture(line, true);
  EXPECT_EQ(Front(0).BottomTexture, 3);
  // The second use went from 4 to 3 and this one goes back to 4, so the side shows the on texture
  // while the first button still runs.
  P_ChangeSwitchTexture(line, true);
  EXPECT_EQ(buttonlist[1].btimer, 0);

  heard.clear();
  // After 27 tics the timer has 1 left; the 28th restores texture 3 and frees the slot.
  for (int32_t t = 0; t < 27; t++) P_UpdateSpecials();
  EXPECT_EQ(Front(0).BottomTexture, 4);
  EXPECT_TRUE(heard.empty());
  P_UpdateSpecials();
  EXPECT_EQ(Front(0).BottomTexture, 3);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].sound, 23);
  EXPECT_EQ(heard[0].origin, &ring.sectors[0].soundorg);
  EXPECT_EQ(buttonlist[0].line, nullptr);
  EXPECT_EQ(buttonlist[0].btimer, 0);
}

TEST_F(SwitchLines, TheSeventeenthButtonIsFatal) {
  // Copies at separate addresses count as separate lines. Sixteen fill the list; after five tics
  // their timers have run out and slot 0 can be taken again.
  std::vector<line_t> lines(17, ring.lines[0]);
  for (int32_t i = 0; i < 16; i++) P_StartButton(&lines[static_cast<size_t>(i)], top, 1, 5);
  EXPECT_EQ(FatalText([&] { P_StartButton(&lines[16], top, 1, 5); }), "P_StartButton(): no button slots left!");
  P_StartButton(&lines[3], middle, 1, 5);  // its own button still runs: nothing
  for (int32_t t = 0; t < 5; t++) P_UpdateButtons();
  P_StartButton(&lines[16], top, 1, 5);
  EXPECT_EQ(buttonlist[0].line, &lines[16]);
}

}  // namespace
