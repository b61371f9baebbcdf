// The map script's events: the compile check, the order within a tic, the
// arguments and current actor of each, and errors inside them.
#include <string>

#include "ps_fixture.h"
#include "scripting/ps_events.h"
#include "scripting/ps_units.h"
#include "world/g_flowstate.h"
#include "world/p_hitscan.h"
#include "world/p_interaction.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_uselines.h"

namespace {

// Runs map scripts whose event procedures append to a global string, then compares that string
// with the expected sequence. Link puts a source into an archive under the map's name and links
// it; events are then raised through TicAt, which drives P_Ticker, or by calling the PS_Event
// functions directly. Log reads the string back out of the map's executor. Ticker steps, player
// slots and the current actor are globals shared with the game, so what a test changes has to be
// put back.
class ScriptEvents : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // The recorder notes each event with the current actor's health.
    PS_FindProcedureList("SYSTEM")->Add("function CurrentHealth: Integer;", [](TPLNativeCall& call) {
      // With no current actor the result is -1, which keeps that case apart from a dead actor with
      // health 0.
      call.ReturnInt(ps_currentactor ? ps_currentactor->health : -1);
      return true;
    });
    // P_TickerSteps is global; the copy lets TearDown restore the steps cleared below.
    saved_ = P_TickerSteps;
    // Only the script events run: the world's steps need a level.
    P_TickerSteps.RunPlayer = nullptr;
    P_TickerSteps.RunForceFields = nullptr;
    P_TickerSteps.CheckTriggerGrid = nullptr;
    P_TickerSteps.RunActions = nullptr;
    P_TickerSteps.UpdateSpecials = nullptr;
    P_TickerSteps.UpdateAnimDefs = nullptr;
    P_TickerSteps.RespawnQueuedItems = nullptr;
  }
  // The tests point players at mobj_t objects local to their own bodies, which are gone by now.
  // The pointers are cleared before the base class tears down.
  void TearDown() override {
    for (bool& present : playeringame) present = false;
    for (player_t& p : players) p.mo = nullptr;
    ScriptTest::TearDown();
    P_TickerSteps = saved_;
  }
  // Links `source` as the map's script; the link's warnings.
  std::string Link(const std::string& source) {
    files_.Archive({{"E1M1.qzscript", source}});
    TCapturePrint print;
    PS_LinkScriptEvents("E1M1");
    return print.Text();
  }
  static std::string Log() {
    // The script declares the variable as log, but globals are looked up here by their upper-case
    // name.
    const std::vector<uint8_t> bytes = Global(Manager().MapExec.Exec, "LOG");
    return std::string(bytes.begin(), bytes.end());
  }
  // P_Ticker advances leveltime itself, so the time is set before each tic. This also lets a test
  // jump straight to a distant tic.
  static void TicAt(int32_t time) {
    leveltime = time;
    P_Ticker();
  }

  tickersteps_t saved_{};
};

const char* const kAllEvents =
    "var log: string;\n"
    "procedure Note(const s: string); begin log := log + s + '@' + IntToStr(CurrentHealth) + ' '; end;\n"
    "procedure OnActorDied(a, k: LongWord); begin Note('ACTORDIED(' + IntToStr(a) + ',' + IntToStr(k) + ')'); end;\n"
    "procedure OnPlayerEnter(p: Integer); begin Note('ENTER(' + IntToStr(p) + ')'); end;\n"
    "procedure OnPlayerDied(p: Integer; k: LongWord); begin Note('PLAYERDIED(' + IntToStr(p) + ',' + IntToStr(k) + ')'); end;\n"
    "procedure OnCrossLine(a: LongWord; l, s: Integer); begin Note('CROSS(' + IntToStr(a) + ',' + IntToStr(l) + ',' + IntToStr(s) + ')'); end;\n"
    "procedure OnShootLine(a: LongWord; l, s: Integer); begin Note('SHOOT(' + IntToStr(a) + ',' + IntToStr(l) + ',' + IntToStr(s) + ')'); end;\n"
    "procedure OnUseLine(a: LongWord; l, s: Integer); begin Note('USE(' + IntToStr(a) + ',' + IntToStr(l) + ',' + IntToStr(s) + ')'); end;\n"
    "procedure OnTick(t: Integer); begin Note('TICK(' + IntToStr(t) + ')'); end;\n"
    "procedure OnTimerEverySecond(t: Integer); begin Note('SECOND(' + IntToStr(t) + ')'); end;\n"
    "procedure OnTimerEveryMinute(t: Integer); begin Note('MINUTE(' + IntToStr(t) + ')'); end;\n"
    "procedure OnMapStart; begin Note('START'); end;\n"
    "begin end.";

TEST_F(ScriptEvents, TheCompilerChecksProceduresNamedLikeEvents) {
  // Parameter count, types, var passing and the lack of a result are checked; const is accepted,
  // and so are fixed_t for Integer and angle_t for LongWord. A name that is no event may have any
  // parameters. The error column is that of the name: 11 after "procedure ", 10 after "function ".
  struct Case {
    const char* decl;
    const char* error;  // empty: compiles
  } cases[] = {
      {"procedure OnPlayerEnter(p: LongWord);", "[Error] ONPLAYERENTER(1:11): Event parameters do not match template"},
      {"function OnMapStart: Integer;", "[Error] ONMAPSTART(1:10): Event parameters do not match template"},
      {"procedure OnActorDied(a, k: Integer);", "[Error] ONACTORDIED(1:11): Event parameters do not match template"},
      {"procedure OnTick(var t: Integer);", "[Error] ONTICK(1:11): Event parameters do not match template"},
      {"procedure OnTick(t, u: Integer);", "[Error] ONTICK(1:11): Event parameters do not match template"},
      {"procedure onmapstart;", ""},
      {"procedure OnTick(t: fixed_t);", ""},
      {"procedure OnTick(const t: Integer);", ""},
      {"procedure OnActorDied(a: angle_t; k: LongWord);", ""},
      {"procedure OnSomethingElse(x: string);", ""},
  };
  for (const Case& c : cases) {
    bool ok = false;
    Compile(std::string(c.decl) + " begin end; begin end.", &ok);
    EXPECT_EQ(ok, *c.error == 0) << c.decl;
    if (*c.error) EXPECT_EQ(Messages(), std::string(c.error) + "\n") << c.decl;
  }
}

TEST_F(ScriptEvents, TheFirstTicAndTheTimersComeInTheirOrder) {
  ASSERT_EQ(Link(kAllEvents), "");
  mobj_t ship0{}, ship2{};
  ship0.health = 100;
  ship2.health = 102;
  players[0].mo = &ship0;
  players[2].mo = &ship2;
  // Slot 1 stays empty, so ENTER must skip it.
  playeringame[0] = playeringame[2] = true;
  TicAt(0);
  EXPECT_EQ(Log(), "START@-1 ENTER(0)@100 ENTER(2)@102 TICK(0)@-1 SECOND(0)@-1 MINUTE(0)@-1 ");
  EXPECT_EQ(leveltime, 1);
  // A second is 35 tics: tic 1 fires no timer, tic 35 gives SECOND(1), and tic 2100 gives
  // SECOND(2100 / 35 = 60) and MINUTE(1). START and ENTER do not come back after the first tic.
  TicAt(1);
  TicAt(35);
  TicAt(2100);
  EXPECT_EQ(Log(),
            "START@-1 ENTER(0)@100 ENTER(2)@102 TICK(0)@-1 SECOND(0)@-1 MINUTE(0)@-1 TICK(1)@-1 TICK(35)@-1 "
            "SECOND(1)@-1 TICK(2100)@-1 SECOND(60)@-1 MINUTE(1)@-1 ");
}

TEST_F(ScriptEvents, DeathsAndLinesCarryKeysAndTheActor) {
  ASSERT_EQ(Link(kAllEvents), "");
  mobj_t ship{}, killer{}, monster{}, outer{};
  ship.health = 0;
  ship.key = 11;
  killer.health = 55;
  killer.key = 12;
  monster.health = 7;
  monster.key = 13;
  // This health would show up in the log if an event ran with the caller's actor instead of its
  // own.
  outer.health = 999;
  players[1].mo = &ship;
  ps_currentactor = &outer;
  PS_EventPlayerDied(1, &killer);
  PS_EventActorDied(&ship, &killer);
  // Without a killer the script receives 2147483647 in place of a key.
  PS_EventPlayerDied(1, nullptr);
  PS_EventActorDied(&monster, nullptr);
  PS_EventCrossLine(&monster, 4, 1);
  PS_EventShootLine(&killer, 5, 0);
  PS_EventUseLine(&ship, 6, 1);
  // The events set the current actor for their handlers and must put back the one they found.
  EXPECT_EQ(ps_currentactor, &outer);
  ps_currentactor = nullptr;
  EXPECT_EQ(Log(),
            "PLAYERDIED(1,12)@0 ACTORDIED(11,12)@0 PLAYERDIED(1,2147483647)@0 ACTORDIED(13,2147483647)@7 "
            "CROSS(13,4,1)@7 SHOOT(12,5,0)@55 USE(11,6,1)@0 ");
}

TEST_F(ScriptEvents, OnlyDeclaredEventsAreLinked) {
  ASSERT_EQ(Link("var log: string; procedure OnTick(t: Integer); begin log := log + IntToStr(t) + ' '; end; begin end."), "");
  for (int32_t e = 0; e < NUMSCRIPTEVENTS; ++e)
    EXPECT_EQ(Manager().Events.Linked(static_cast<scriptevent_t>(e)), e == SE_TICK) << e;
  for (int32_t t = 0; t < 4; ++t) TicAt(t);
  mobj_t mo{};
  PS_EventCrossLine(&mo, 1, 0);
  EXPECT_EQ(Log(), "0 1 2 3 ");
  // The old executor's log can still be read after this, so an unchanged text shows that tic 4
  // reached no handler.
  PS_NewMap();
  TicAt(4);
  EXPECT_EQ(Log(), "0 1 2 3 ") << "a new map empties the links";
}

TEST_F(ScriptEvents, AnErrorInAnEventWarnsAndTheEventRunsAgain) {
  // z is never assigned and stays 0, so the division fails after n was incremented. Column 68 in
  // the warning is where the statement n := n div z starts.
  ASSERT_EQ(Link("var n, z: Integer; procedure OnTick(t: Integer); begin n := n + 1; n := n div z; end; begin end."), "");
  for (int32_t t = 0; t < 2; ++t) {
    TCapturePrint print;
    TicAt(t);
    EXPECT_EQ(print.Text(), W("TScriptEvents.RunProc():Exception in script: 'Division by zero' in procedure 'ONTICK' (row 1, column "
                            "68)\r\n"));
  }
  // Two tics give 2: the increment survives the failed division, and the first error did not
  // unlink the event.
  EXPECT_EQ(IntGlobal(Manager().MapExec.Exec, "N"), 2);
  TCapturePrint print;
  // Five parameters are refused with a message before the procedure is run.
  Manager().Events.RunProc(SE_TICK, {1, 2, 3, 4, 5}, 4);
  EXPECT_EQ(print.Text(), W("TScriptEvents.RunProc(): Invalid number of parameters 5\r\n"));
}

TEST_F(ScriptEvents, AWronglyDeclaredEventLinksNothing) {
  // OnTick takes an Integer, so LongWord fails the compile check, and its message arrives in the
  // text printed while linking.
  EXPECT_NE(Link("procedure OnTick(t: LongWord); begin end; begin end.").find("Event parameters do not match template"),
            std::string::npos);
  for (int32_t e = 0; e < NUMSCRIPTEVENTS; ++e) EXPECT_FALSE(Manager().Events.Linked(static_cast<scriptevent_t>(e)));
}

}  // namespace
