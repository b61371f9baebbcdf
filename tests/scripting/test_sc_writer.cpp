/*
 * Checks the text that is written for an actor type, line by line. The tests append types and
 * states to the global tables, fill in fields directly or through a parsed patch, and compare the
 * whole output with the expected lines. Fields left at their defaults must not show up, and the
 * state sequences must end in the right closing word. The last test checks how the single texts
 * are joined into one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deh_fixture.h"
#include "scripting/deh_writer.h"
#include "scripting/sc_writer.h"
#include "world/info_lookup.h"

namespace {

// Helpers that build a type and its states from few arguments and render it, so that a test lists
// just what differs from the defaults.
class ActordefWriterTest : public DehFixture {
 protected:
  // A type named so with plain defaults.
  static int32_t NewType(const char* name) {
    const int32_t t = Info_GetNewMobjInfo();
    Info_SetMobjName(t, name);
    // These are the values the writer treats as plain: a push factor of 0.25 and scale and gravity
    // of 1.0 in 16.16 fixed point. A type that differs, such as the one with gravity 0x8000 below,
    // gets a line for it.
    mobjinfo[t].PushFactor = 0x4000;
    mobjinfo[t].Scale = mobjinfo[t].Gravity = 0x10000;
    return t;
  }
  static int32_t NewState(const char* sprite, int32_t frame, int32_t tics, int32_t next) {
    const int32_t s = Info_GetNewState();
    states[s].sprite = Info_GetSpriteNumForName(sprite);
    states[s].frame = frame;
    states[s].tics = tics;
    states[s].nextstate = static_cast<uint16_t>(next);
    return s;
  }
  static std::string Written(int32_t type) {
    std::string text;
    SC_MobjInfoToActordef(mobjinfo[type], text);
    return text;
  }
  static std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // Each line ends with CR and LF, so an empty last element stands for the blank line after an
    // actor.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
};

TEST_F(ActordefWriterTest, AProbe) {
  const int32_t t = NewType("PROBE");
  mobjinfo_t& probe = mobjinfo[t];
  probe.KurnEdNum = 4000;
  probe.SpawnHealth = 30;
  // Width and height are fixed point in the table and written as whole units, while the speed
  // appears as its raw number.
  probe.Radius = 20 << 16;
  probe.Height = 16 << 16;
  probe.Speed = 524288;
  // Three bits, 0x200, 0x400 and 0x10000, written as one flag line each from the lowest bit up.
  probe.Flags = 0x10600;
  // Taken before the states are added, so it is the number of the first one. The second state
  // leads back to it, which closes the sequence with Loop; the death state leads to state 0, which
  // gives Stop.
  const int32_t a = numstates;
  NewState("PROB", FF_FULLBRIGHT, 4, a + 1);
  NewState("PROB", 1 | FF_FULLBRIGHT, 4, a);
  mobjinfo[t].SpawnState = a;
  mobjinfo[t].DeathState = NewState("PROB", 2, 6, 0);
  EXPECT_EQ(Written(t), Joined({"ACTOR \"PROBE\" 4000", "{", "  Health 30", "  Width 20", "  Height 16",
                                "  Speed 524288", "  +MF_NOGRAVITY", "  +MF_DROPOFF", "  +MF_MISSILE", "  States",
                                "  {", "    Spawn:", "    {", "      PROB A 4 BRIGHT", "      PROB B 4 BRIGHT",
                                "      Loop", "    }", "    Death:", "    {", "      PROB C 6", "      Stop", "    }",
                                "  }", "}", ""}));
}

TEST_F(ActordefWriterTest, SequencesEndAtLabelsVisitedStatesAndEndlessStates) {
  const int32_t t = NewType("WALKER");
  mobjinfo_t& walker = mobjinfo[t];
  walker.Gravity = 0x8000;
  walker.RenderStyle = 1;
  walker.Alpha = 0x4000;
  walker.InheritsFrom = 0;
  walker.Flags_ex = 1u << 6;
  // Endless, so its sequence ends after one line without a closing word. It is made first because
  // the melee state below needs its number.
  const int32_t missile = NewState("WALK", 4, -1, 0);
  const int32_t s = numstates;
  NewState("WALK", 0, 3, s + 1);
  NewState("WALK", 1, 3, s + 2);
  NewState("WALK", 2, 3, s + 3);
  // Leads back to the third state of the sequence, which has already been written, so the text
  // ends with Goto See+2 instead of running on.
  NewState("WALK", 3, 3, s + 2);
  // The action and its parameters are set through the patch parser, which addresses the state by
  // number, so the state must exist by now.
  ParseTextOrFail("FRAME " + std::to_string(s + 1) + "\nCODEP FRAME = A_CUSTOMMISSILE(FOO, 32)\n");
  states[s].flags_ex = MF_EX_STATE_RANDOM_SELECT;
  states[s].tics2 = 7;
  // Its next state is the start of another label, so the writer names that label in a Goto instead
  // of repeating the state under Melee.
  const int32_t fire = NewState("WALK", 5, 2, missile);
  states[fire].flags_ex = MF_EX_STATE_RANDOM_RANGE;
  states[fire].tics2 = 4;
  walker.SeeState = s;
  walker.MeleeState = fire;
  walker.MissileState = missile;
  EXPECT_EQ(Written(t), Joined({"ACTOR \"WALKER\"", "{", "  Inherits \"" + Info_GetMobjName(0) + "\"", "  Width 0",
                                "  Height 0", "  Gravity 0.5000", "  Renderstyle TRANSLUCENT", "  Alpha 0.2500",
                                "  +MF_EX_FLOATBOB", "  States", "  {", "    See:", "    {",
                                "      WALK A RANDOMSELECT(3,7)", "      WALK B 3 CUSTOMMISSILE (FOO, 32)",
                                "      WALK C 3", "      WALK D 3", "      Goto See+2", "    }", "    Melee:",
                                "    {", "      WALK F RANDOMRANGE(2,4)", "      Goto Missile", "    }",
                                "    Missile:", "    {", "      WALK E -1", "    }", "  }", "}", ""}));
}

TEST_F(ActordefWriterTest, BuiltInTypesCarryTheirEnumerationName) {
  const std::string player = Written(0);
  EXPECT_EQ(player.substr(0, player.find("\r\n")), "// MT_PLAYER");
  EXPECT_NE(player.find("\r\nACTOR \"" + Info_GetMobjName(0) + "\""), std::string::npos);
  const int32_t t = NewType("ADDED");
  // The first 14 characters reach to the CR after the closing quote, which shows that an added
  // type gets neither a comment line before it nor an editor number.
  EXPECT_EQ(Written(t).substr(0, 14), "ACTOR \"ADDED\"\r");
  // Every type, in order, each ending with an empty line.
  const std::string all = DEH_ActordefText();
  EXPECT_EQ(all.substr(0, player.size()), player);
  // The new type is the last in the table, so the joined text must end with exactly its own text.
  EXPECT_EQ(all.substr(all.size() - Written(t).size()), Written(t));
}

}  // namespace
