// The briefing script: what a map's text parses to, how its commands run tic
// by tic under fire and use, and how the screen ends.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "briefing_fixture.h"
#include "game/d_event.h"
#include "game/d_net.h"
#include "game/g_game.h"
#include "game/i_net.h"

namespace {

using ::testing::HasSubstr;

class Briefing : public TBriefingTest {};

const char* const kTrace = "PRINT Hello, pilot\nPRINTLN\nPRINTNAME\nDELAY 35\nSCROLLMAPX 20000\nWAITACTION\n";

// Neighbouring print commands join into one RB_TYPETEXT, and a command between them starts a new
// one. Unknown words and an empty PRINT take no slot, but NEXTPOINT and SHOWSCREEN take one as
// RB_NOTHING.
TEST_F(Briefing, ScriptsParseToCommands) {
  const struct {
    const char* script;
    std::vector<rbhandler_t> handlers;
    // In printed text a $ becomes a blank and an apostrophe a backquote, so "It's $$ ok" has four
    // blanks in a row. MAPPRINT joins its words with single blanks.
    std::string firsttext;
    std::vector<int32_t> firstargs;
  } cases[] = {
      {"; a comment\n// another\n\n   \nHELLO there pilot\n", {}, "", {}},
      {"PRINT\n", {}, "", {}},
      {"PRINTLN\n", {RB_TYPETEXT}, "\r\n", {}},
      {"PRINT Hello, pilot\nPRINTLN\nPRINTNAME\n", {RB_TYPETEXT}, "Hello, pilot\r\nACE", {}},
      {"print It's $$ ok\r\nprintln \"$\"\r\n", {RB_TYPETEXT}, "It`s    ok\r\n", {}},
      {"PRINT a\rPRINTLN b\r", {RB_TYPETEXT}, "ab\r\n", {}},
      {"DELAY: 35\n", {RB_DELAY}, "", {35}},
      {"PRINT a\nDELAY 2\nPRINT b\n", {RB_TYPETEXT, RB_DELAY, RB_TYPETEXT}, "a", {}},
      {"DISPLAYANIMATION ANIM1 3 6 -1\n", {RB_ANIMATE}, "ANIM1", {3, 6, -1}},
      {"DISPLAYIMAGE PIC 1 2\nCLEARANIMWINDOW\nCLEARTEXTWINDOW\n", {RB_SHOWIMAGE, RB_CLEARIMAGE, RB_CLEARTEXT},
       "PIC", {1, 2}},
      {"MAPPRINT 10 20 GATE  NORTH\nWAITACTION\n", {RB_MAPPRINT, RB_WAITKEY}, "GATE NORTH", {10, 20}},
      {"POINTMAP 100 50 63 0 0\nNEXTPOINT\nSHOWSCREEN\n", {RB_POINTMAP, RB_NOTHING, RB_NOTHING}, "", {100, 50, 63, 0, 0}},
      {"scrollmapx -300\nbogus\nwaitaction\n", {RB_SCROLLMAP, RB_WAITKEY}, "", {-300}},
  };
  for (const auto& c : cases) {
    // -1 is no possible count, so a Load that left it unset would be noticed.
    int32_t count = -1;
    EXPECT_EQ(Load(c.script, &count), "") << c.script;
    ASSERT_EQ(count, static_cast<int32_t>(c.handlers.size())) << c.script;
    for (int32_t i = 0; i < count; i++) {
      EXPECT_EQ(briefingcommands[i].handler, c.handlers[static_cast<size_t>(i)]) << c.script << i;
      EXPECT_EQ(briefingcommands[i].active, 1) << c.script << i;
    }
    if (count > 0) {
      EXPECT_EQ(briefingcommands[0].text, c.firsttext) << c.script;
      for (size_t a = 0; a < c.firstargs.size(); a++) EXPECT_EQ(briefingcommands[0].args[a], c.firstargs[a]) << c.script;
    }
    Restart();
  }
}

TEST_F(Briefing, MissingIntegersWarnAndParsingGoesOn) {
  int32_t count = 0;
  const std::string warnings = Load("POINTMAP 5 6 x 1 2\nWAITACTION\nDELAY\n", &count);
  EXPECT_THAT(warnings, HasSubstr("TScriptEngine.MustGetInteger(): Missing integer at Line 1"));
  EXPECT_THAT(warnings, HasSubstr("TScriptEngine.MustGetInteger(): Missing integer at Line 3"));
  ASSERT_EQ(count, 3);
  EXPECT_EQ(briefingcommands[0].handler, RB_POINTMAP);
  // The word x counts as the third number and gives 0; the 1 and 2 behind it keep their places.
  EXPECT_EQ(std::vector<int32_t>(briefingcommands[0].args, briefingcommands[0].args + 5),
            (std::vector<int32_t>{5, 6, 0, 1, 2}));
  EXPECT_EQ(briefingcommands[1].handler, RB_WAITKEY);
  EXPECT_EQ(briefingcommands[2].handler, RB_DELAY);
  EXPECT_EQ(briefingcommands[2].args[0], 0);
}

TEST_F(Briefing, AMapWithoutScriptHasNoBriefing) {
  int32_t count = -1;
  EXPECT_EQ(Load(nullptr, &count), "");
  EXPECT_EQ(count, 0);
  // Calls the loader directly for a map that was not loaded at all, not just one whose script is
  // absent.
  gameepisode = 9;
  gamemap = 9;
  EXPECT_EQ(TZ_LoadBriefing(), 0);
}

TEST_F(Briefing, CommandsPastTheTableAreDroppedWithOneWarning) {
  std::string script;
  for (int32_t i = 0; i < MAXBRIEFINGCOMMANDS + 20; i++) script += "DELAY " + std::to_string(i) + "\n";
  int32_t count = 0;
  const std::string warnings = Load(script.c_str(), &count);
  EXPECT_EQ(count, MAXBRIEFINGCOMMANDS);
  // Each command carries its own index, so the last slot holding 512 shows that the extra ones
  // were dropped from the end and overwrote nothing.
  EXPECT_EQ(briefingcommands[MAXBRIEFINGCOMMANDS - 1].args[0], MAXBRIEFINGCOMMANDS - 1);
  const std::string message = "TZ_LoadBriefing(): more than 513 commands, the rest ignored\r\n";
  ASSERT_THAT(warnings, HasSubstr(message));
  // First and last occurrence agree only if the warning was printed once for all 20 extra
  // commands.
  EXPECT_EQ(warnings.find(message), warnings.rfind(message));
}

// One character is typed each tic, 12 + 2 + 3 = 17 in all. Tic 18 finds the text complete and
// starts the delay in the same tic, so its 35 tics end on tic 52. That tic sets up the scroll, and
// the first movement follows on tic 53.
TEST_F(Briefing, TheTraceTypesWaitsScrollsAndWaitsForAPress) {
  int32_t count = 0;
  Load(kTrace, &count);
  ASSERT_EQ(count, 4);
  const std::string full = "Hello, pilot\r\nACE";
  ASSERT_EQ(full.size(), 17u);
  std::vector<int32_t> positions;
  for (int32_t tic = 1; tic <= 160; tic++) {
    Tic();
    if (tic <= 17) EXPECT_EQ(briefingframe.text, full.substr(0, static_cast<size_t>(tic))) << tic;
    EXPECT_EQ(briefingcommands[0].active, tic < 18) << tic;
    EXPECT_EQ(briefingcommands[1].active, tic < 52) << tic;
    if (tic == 18) EXPECT_EQ(briefingcommands[1].counter, 1);
    if (tic == 52) {
      EXPECT_EQ(briefingframe.target, 20000);
      EXPECT_EQ(briefingframe.speed, 256);
      EXPECT_EQ(briefingframe.position, 0);
    }
    if (tic >= 53 && tic <= 127) EXPECT_EQ(briefingframe.position, 256 * (tic - 52)) << tic;
    if (tic > 127) positions.push_back(briefingframe.position);
  }
  // Within 1024 of the target the step shrinks in proportion: at 19200, 800 are left, so 256 * 800
  // / 1024 = 200 leads to 19400. It never falls below 16, and the last step is cut from 16 to the
  // 13 that remain.
  const std::vector<int32_t> slowing = {19400, 19550, 19662, 19746, 19809, 19856, 19892,
                                        19919, 19939, 19955, 19971, 19987, 20000};
  EXPECT_EQ(std::vector<int32_t>(positions.begin(), positions.begin() + 13), slowing);
  EXPECT_EQ(positions.back(), 20000);
  EXPECT_FALSE(briefingframe.finished);

  const event_t key{ev_keydown, 'a', 0, 0};
  gamescreen = GS_BRIEFING;
  EXPECT_FALSE(TZ_BriefingResponder(key)) << "not before the script has finished";
  // This press answers WAITACTION and only finishes the script; leaving the screen takes a
  // separate key event.
  Tic(BT_USE);
  EXPECT_TRUE(briefingframe.finished);
  EXPECT_EQ(players[0].usedown, 1);
  // Given a real screen first, so the change to -1 below can be seen.
  wipegamescreen = GS_BRIEFING;
  EXPECT_FALSE(TZ_BriefingResponder(event_t{ev_keyup, 'a', 0, 0}));
  EXPECT_EQ(gamescreen, GS_BRIEFING);
  EXPECT_TRUE(TZ_BriefingResponder(key));
  EXPECT_EQ(gamescreen, GS_LEVEL);
  EXPECT_EQ(wipegamescreen, -1) << "the next frame fades";
}

TEST_F(Briefing, APressCompletesTextAndDelayButAHoldCountsOnce) {
  for (const uint8_t button : {BT_ATTACK, BT_USE}) {
    Load("PRINT Hello, pilot\nPRINTLN\nPRINTNAME\nDELAY 35\nWAITACTION\n");
    // Player 2 does the pressing, which shows that the script does not listen to the first player
    // alone.
    playeringame[2] = true;  // any player in the game may press
    for (int32_t tic = 1; tic <= 4; tic++) Tic();
    players[2].cmd.buttons = button;
    Tic();
    EXPECT_EQ(briefingframe.text, "Hello, pilot\r\nACE") << "completed on tic 5";
    EXPECT_EQ(briefingcommands[1].counter, 1) << "the delay starts that tic";
    // The delay counts tic 5 as its first, so its 35th is tic 39. The check stands before Tic(),
    // so it sees the state left by the tic before.
    for (int32_t tic = 6; tic <= 39; tic++) {
      EXPECT_EQ(briefingcommands[1].active, 1) << tic;
      Tic();
    }
    EXPECT_EQ(briefingcommands[1].active, 0) << "done on tic 39";
    for (int32_t tic = 40; tic <= 60; tic++) Tic();
    EXPECT_FALSE(briefingframe.finished) << "a held button is no new press";
    // A new press needs a tic with the button up in between; without it the wait would go on.
    players[2].cmd.buttons = 0;
    Tic();
    players[2].cmd.buttons = button;
    Tic();
    EXPECT_TRUE(briefingframe.finished);
    Tic();
    EXPECT_EQ(briefingframe.text, "Hello, pilot\r\nACE") << "a finished script no longer runs";
    Restart();
  }
}

TEST_F(Briefing, TheGameTickerFeedsItTheCommandRing) {
  Load("PRINT Hello, pilot\nDELAY 35\nWAITACTION\n");
  gamescreen = GS_BRIEFING;
  const int32_t keptrepeat = ticrepeat;
  ticrepeat = 1;
  for (gametic = 0; gametic < 60; gametic++) {
    // Fire held on tics 5..45, pressed again on tic 50.
    const int32_t tic = gametic + 1;
    // The ticker reads the command from the slot of the current gametic, so the slot has to be
    // filled before G_Ticker runs. Test tics count from 1 and gametic from 0.
    netcmds[0][gametic % BACKUPTICS] = {};
    // The hold lasts beyond tic 39, when WAITACTION begins, and must not answer it; the press on
    // tic 50 does.
    netcmds[0][gametic % BACKUPTICS].buttons = (tic >= 5 && tic <= 45) || tic == 50 ? BT_ATTACK : 0;
    G_Ticker();
    if (tic == 5) EXPECT_EQ(briefingframe.text, "Hello, pilot");
    EXPECT_EQ(briefingcommands[1].active, tic < 39) << tic;
    EXPECT_EQ(briefingframe.finished, tic >= 50) << tic;
  }
  // The ticker's state is global, so the repeat count, the tic and the command ring are put back
  // for later tests.
  ticrepeat = keptrepeat;
  gametic = 0;
  for (auto& ring : netcmds)
    for (ticcmd_t& cmd : ring) cmd = {};
}

TEST_F(Briefing, ScrollsSlowDownNearTheTargetButNeverBelowSixteen) {
  const struct {
    // The starting speeds fit distance / 70 held within 16 to 256: 7000 gives 100, 20000 would
    // give 285 and is held at 256, 500 gives 7 and is raised to 16. At 16 a tic, 500 takes 32
    // moves after the set-up tic, which makes 33.
    int32_t from, to, firststep, arrival;  // arrival: the tic the target is reached
  } cases[] = {
      {0, 500, 16, 33}, {0, 20000, 256, 89}, {20000, 0, -256, 89}, {0, 50, 16, 5}, {3000, 2000, -16, 64}, {0, 7000, 100, 90},
  };
  for (const auto& c : cases) {
    const std::string script = "SCROLLMAPX " + std::to_string(c.to) + "\nWAITACTION\n";
    Load(script.c_str());
    briefingframe.position = briefingframe.target = c.from;
    // The first tic only sets target and speed.
    Tic();
    EXPECT_EQ(briefingframe.position, c.from) << c.to;
    Tic();
    EXPECT_EQ(briefingframe.position, c.from + c.firststep) << c.to;
    int32_t tic = 2;
    // The limit keeps a scroll that never arrives from hanging the test.
    while (briefingframe.position != c.to && tic < 1000) {
      Tic();
      tic++;
    }
    EXPECT_EQ(tic, c.arrival) << c.from << " to " << c.to;
    Restart();
  }
}

TEST_F(Briefing, AnimationsAndImagesReapplyTheirPictureEveryTic) {
  Load("DISPLAYANIMATION ANIM1 3 6 -1\nWAITACTION\n");
  std::string shown;
  for (int32_t tic = 1; tic <= 10; tic++) {
    Tic();
    shown += briefingframe.image.back();
  }
  // The counter steps before the picture is chosen, so picture 1 gets only two tics the first time
  // round and the others three, before it starts over.
  EXPECT_EQ(shown, "1122233311");
  EXPECT_EQ(briefingcommands[0].active, 1);

  Restart();
  Load("DISPLAYIMAGE PIC 0 0\nCLEARANIMWINDOW\nCLEARTEXTWINDOW\nPRINT x\nWAITACTION\n");
  // Old text makes the clearing visible: without it the result would be "oldx".
  briefingframe.text = "old";
  Tic();
  EXPECT_EQ(briefingframe.image, "") << "cleared for the rest of the tic";
  EXPECT_EQ(briefingframe.text, "x");
  Tic();
  // The image command stays active and sets its picture again, while the clear command ran only
  // once.
  EXPECT_EQ(briefingframe.image, "PIC");
}

TEST_F(Briefing, EndingReturnsToTheLevelAndFades) {
  Load(kTrace);
  gamescreen = GS_BRIEFING;
  wipegamescreen = GS_BRIEFING;
  // Ends the screen in the middle of a script, without waiting for it to finish.
  TZ_EndBriefing();
  EXPECT_EQ(gamescreen, GS_LEVEL);
  EXPECT_EQ(wipegamescreen, -1);
}

}  // namespace
