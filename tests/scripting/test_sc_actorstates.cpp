/*
 * Checks how ACTOR and THINKER texts turn into patch text, and how that patch fills the type and
 * state tables. The tests look at the result from two sides: the generated lines, and the entries
 * added to mobjinfo, states and StateNames. In the patch an actor's own states are NewFrame,
 * counted from 0, while states already in the table are OriginalFrame with their table number. New
 * entries go to the end of the tables, so tests note numstates or nummobjtypes before parsing and
 * count from there. Actor names differ from row to row for the same reason, as the tables keep
 * growing within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actordef_fixture.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "scripting/deh_tables.h"
#include "scripting/sc_statenames.h"
#include "world/info_params.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"

namespace {

using ActorStatesTest = ActordefTest;
using ActorGotoTest = ActordefTest;
using ThinkerTest = ActordefTest;

// Gives three states: the line "PROB AB" makes one for each letter, and "PROB C" makes the third.
// PROJECTILE matters for the speed as well as for the flags.
const char* const kProbe =
    "ACTOR Probe 4000\r\n{\r\nHealth 30\r\nRadius 20\r\nHeight 16\r\nSpeed 8\r\nPROJECTILE\r\nStates\r\n{\r\n"
    "Spawn:\r\nPROB AB 4 BRIGHT\r\nLoop\r\nDeath:\r\nPROB C 6\r\nStop\r\n}\r\n}\r\n";

// The search goes on one character after each hit, so overlapping hits count separately. The part
// must not be empty.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// The last line gets a line end as well, so an empty string in the list stands for a blank line in
// the text.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The patch lines of one state of kProbe; sprite, action and owner are fixed to that actor. Here i
// counts within the actor, not in the state table. Both durations are the same because the states
// have no random duration, and the empty string at the end is the blank line that separates the
// blocks.
std::vector<std::string> StateLines(int32_t i, const std::string& subnumber, int32_t tics, const std::string& next) {
  return {"Frame NewFrame " + std::to_string(i), "Sprite Number = PROB", "Sprite Subnumber = " + subnumber,
          "Duration = " + std::to_string(tics), "Duration 2 = " + std::to_string(tics), "Next Frame = " + next,
          "Codep Frame = A_Null", "Unknown 1 = 0", "Unknown 2 = 0", "Flags_ex = 0", "Owner = Probe", ""};
}

// The whole patch is compared, with the order of the fields and their blanks, such as the two
// before MF_MISSILE. Sizes are in fixed point: radius 20 becomes 20 * 65536 = 1310720 under the
// name Width, height 16 becomes 1048576 and the missile's speed 8 becomes 524288.
TEST_F(ActorStatesTest, ProbeBecomesOnePatchText) {
  std::vector<std::string> golden = {
      "NewThing Probe", "Inheritsfrom = -1", "Id # = 4000", "Initial Frame = NewFrame 0", "Hit Points = 30",
      "First Moving Frame = OriginalFrame 0", "Alert Sound = 0", "Reaction Time = 0", "Attack Sound = 0",
      "Injury Frame = OriginalFrame 0", "Pain Chance = 0", "Pain Sound = 0", "Close Attack Frame = OriginalFrame 0",
      "Far Attack Frame = OriginalFrame 0", "Death Frame = NewFrame 2", "Exploding Frame = OriginalFrame 0",
      "Heal Frame = OriginalFrame 0", "Crash Frame = OriginalFrame 0", "Interact Frame = OriginalFrame 0",
      "Death Sound = 0", "Speed = 524288", "VSpeed = 0", "Pushfactor = 16384", "Width = 1310720",
      "Height = 1048576", "Mass = 0", "Missile Damage = 0", "Action Sound = 0", "Respawn Frame = OriginalFrame 0",
      "Bits = MF_NOGRAVITY MF_DROPOFF  MF_MISSILE", "flags_ex = 0", "Custom Sound 1 = 0", "Custom Sound 2 = 0",
      "Custom Sound 3 = 0", "Melee Damage = 0", "Melee Sound = 0", "Explosion Damage = 0",
      "Explosion Radius = 0", "Dropitem = ", "Missiletype = ", "Renderstyle = NORMAL", "Alpha = 0",
      "flags2_ex = 0", "flags3_ex = 0", "flags4_ex = 0", "missileheight = 0", "Scale = 65536",
      "Gravity = 65536", "Armor Inc = 0", "Energy Inc = 0", "Shield Inc = 0", "Armor Set = 0", "Energy Set = 0",
      "Shield Set = 0", "Rapid Shield = 0", "Rapid Energy = 0", "Maneuver Jets = 0", "Night Vision = 0",
      "A.L.D.S. = 0", "Plasma Bomb = 0", "Touch Damage = 0", "Patrol Range = 0", "Missile Alt Damage = 0",
      "Ammo Add = 0 0 0 0", "Weapon Add = FALSE FALSE FALSE FALSE FALSE FALSE FALSE FALSE FALSE",
      "Pickup Message = ", "Pickup Sound = 0", ""};
  // Loop sends the second state back to NewFrame 0, the first after Spawn. Stop is written as
  // OriginalFrame 0.
  for (const auto& state : {StateLines(0, "Bright 0", 4, "NewFrame 1"), StateLines(1, "Bright 1", 4, "NewFrame 0"),
                            StateLines(2, "2", 6, "OriginalFrame 0")})
    golden.insert(golden.end(), state.begin(), state.end());
  for (const char* line : {"", "", "SubmitNewFrames", "", ""}) golden.push_back(line);
  // Both sizes have to be read before PatchTexts, which not only returns the text but also adds
  // the actor and its states.
  const int32_t n = numstates;
  const int32_t t = nummobjtypes;
  const std::vector<std::string> texts = PatchTexts(kProbe);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], Join(golden));

  ASSERT_EQ(nummobjtypes, t + 1);
  ASSERT_EQ(numstates, n + 3);
  const mobjinfo_t& probe = mobjinfo[t];
  EXPECT_EQ(Info_GetMobjName(t), "PROBE");
  EXPECT_EQ(probe.KurnEdNum, 4000);
  // NewFrame 0 of the patch has become the real index n, and the death state, NewFrame 2, has
  // become n + 2.
  EXPECT_EQ(probe.SpawnState, n);
  EXPECT_EQ(probe.DeathState, n + 2);
  EXPECT_EQ(probe.Speed, 524288);
  EXPECT_EQ(probe.Radius, 1310720);
  // The sum of MF_NOGRAVITY (0x200), MF_DROPOFF (0x400) and MF_MISSILE (0x10000).
  EXPECT_EQ(probe.Flags, 0x10600u);
  // A bright frame has 32768 added to its letter's number, so bright B is 32769 and plain C is 2.
  // The next state 0 in the last row comes from Stop.
  const struct {
    int32_t frame, tics, next;
  } rows[] = {{32768, 4, n + 1}, {32769, 4, n}, {2, 6, 0}};
  for (int32_t i = 0; i < 3; i++) {
    const state_t& s = states[n + i];
    EXPECT_EQ(s.frame, rows[i].frame) << i;
    EXPECT_EQ(s.tics, rows[i].tics) << i;
    EXPECT_EQ(s.nextstate, rows[i].next) << i;
    ASSERT_NE(s.owners, nullptr);
    EXPECT_GE(s.owners->IndexOf(t), 0) << i;
    EXPECT_EQ(StateNames->Get(n + i), "S_PROBE" + std::to_string(i));
  }
  // A good actor prints nothing, also when the opening brace of the actor is left out.
  EXPECT_EQ(Parse("ACTOR Quiet 1 States { Spawn:\r\nPROB A 4\r\nStop\r\n}"), "");
}

// RANDOMSELECT and RANDOMRANGE fill both durations and are told apart by Flags_ex, 64 or 128; the
// parentheses are optional. BRIGHT may stand before or after the action. An action keeps its
// parameters as written but loses a comment. Frame letters are counted from a capital A without
// changing their case, so a small a gives 97 - 65 = 32.
TEST_F(ActorStatesTest, StateLines) {
  const struct {
    const char* line;
    std::vector<std::string> lines;
  } cases[] = {
      {"SPRT ABCD 4 A_Chase", {"Sprite Subnumber = 3", "Frame NewFrame 3"}},
      {"SPRT A -1", {"Duration = -1", "Duration 2 = -1", "Codep Frame = A_Null"}},
      {"SPRT A RANDOMSELECT(3, 7)", {"Duration = 3", "Duration 2 = 7", "Flags_ex = 64"}},
      {"SPRT A RANDOMSELECT 3 7", {"Duration = 3", "Duration 2 = 7", "Flags_ex = 64"}},
      {"SPRT A RANDOMRANGE 2 5", {"Duration = 2", "Duration 2 = 5", "Flags_ex = 128"}},
      {"SPRT A 4 BRIGHT A_Look", {"Sprite Subnumber = Bright 0", "Codep Frame = A_Look"}},
      {"SPRT A 4 A_Look BRIGHT", {"Sprite Subnumber = Bright 0", "Codep Frame = A_Look"}},
      {"SPRT A 4 bright", {"Sprite Subnumber = Bright 0", "Codep Frame = A_Null"}},
      {"SPRT A 4 A_Chase(1, 2)", {"Codep Frame = A_Chase(1, 2)"}},
      {"SPRT A 4 A_Jump 128 See", {"Codep Frame = A_Jump 128 See"}},
      {"SPRT A 4 A_Look // looks", {"Codep Frame = A_Look"}},
      {"SPRT a 4", {"Sprite Subnumber = 32"}},
  };
  int32_t i = 0;
  for (const auto& c : cases) {
    const std::string text =
        "ACTOR L" + std::to_string(i++) + " 1\r\nStates\r\n{\r\nSpawn:\r\n" + c.line + "\r\nStop\r\n}\r\n";
    const auto lines = PatchLines(text);
    // HasLine finds a line anywhere in the patch, so a row lists just the lines that its own state
    // decides.
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(lines, line)) << c.line << " | " << line;
  }
  const auto chase = PatchLines("ACTOR C4 1 States { Spawn:\r\nSPRT ABCD 4 A_Chase\r\nStop }");
  // The action is repeated for each of the four letters; looking for the line alone would not show
  // how often it is there.
  EXPECT_EQ(std::count(chase.begin(), chase.end(), "Codep Frame = A_Chase"), 4);
}

TEST_F(ActorStatesTest, ActionTextStaysOnItsOwnLine) {
  // Line feeds alone end lines too; a blank before the parameters adds no parenthesis.
  const auto lines = PatchLines("ACTOR Lf 1\nStates\n{\nSpawn:\nSPRT A 4\nSPRT B 5 A_Chase (1, 2)\nStop\n}\n");
  // The first state has no action. A_Null shows that the search for one stopped at the line feed
  // and did not take A_Chase from the next line.
  EXPECT_TRUE(HasLine(lines, "Codep Frame = A_Null"));
  EXPECT_TRUE(HasLine(lines, "Codep Frame = A_Chase(1, 2)"));
  EXPECT_TRUE(HasLine(lines, "Frame NewFrame 1"));
}

// Wait repeats the last state, and Loop goes back to the start of the sequence. A label like See
// starts a sequence even without a terminator before it, so Loop returns to See; a custom label
// like Fly does so only after a terminator, and otherwise Loop goes back to Spawn. Without a
// terminator the last state repeats itself at the end of the text or before an unknown word, but
// goes to OriginalFrame 0 when ACTORALIAS follows.
TEST_F(ActorStatesTest, EndsOfSequences) {
  const struct {
    const char* states;
    const char* after;
    std::vector<std::string> nexts;  // of the states in order
  } cases[] = {
      {"Spawn:\r\nSPRT AB 4\r\nWait", "", {"NewFrame 1", "NewFrame 1"}},
      {"Spawn:\r\nSPRT A 4\r\nFly:\r\nSPRT B 4\r\nLoop", "", {"NewFrame 1", "NewFrame 0"}},
      {"Spawn:\r\nSPRT A 4\r\nSee:\r\nSPRT B 4\r\nStop", "", {"NewFrame 1", "OriginalFrame 0"}},
      {"Spawn:\r\nSPRT A 4\r\nSPRT B 4\r\nSee:\r\nSPRT C 4\r\nLoop", "", {"NewFrame 1", "NewFrame 2", "NewFrame 2"}},
      {"Spawn:\r\nSPRT AB 4", "", {"NewFrame 1", "NewFrame 1"}},
      {"Spawn:\r\nSPRT AB 4", "\r\nJunk", {"NewFrame 1", "NewFrame 1"}},
      {"Spawn:\r\nSPRT AB 4", "\r\nACTORALIAS", {"NewFrame 1", "OriginalFrame 0"}},
      {"Spawn:\r\nSPRT A 4\r\nLoop\r\nSPRT B 4\r\nStop", "", {"NewFrame 0", "OriginalFrame 0"}},
      // A custom label after a terminator starts its own sequence.
      {"Spawn:\r\nSPRT A 4\r\nStop\r\nFly:\r\nSPRT BC 4\r\nLoop", "", {"OriginalFrame 0", "NewFrame 2", "NewFrame 1"}},
  };
  int32_t i = 0;
  for (const auto& c : cases) {
    const std::string text =
        "ACTOR E" + std::to_string(i++) + " 1\r\n{\r\nStates\r\n{\r\n" + c.states + "\r\n}\r\n}" + c.after;
    const auto lines = PatchLines(text);
    std::vector<std::string> nexts;
    // Only lines that begin with the prefix count; it is 13 characters long, and the rest is the
    // target.
    for (const std::string& line : lines)
      if (line.rfind("Next Frame = ", 0) == 0) nexts.push_back(line.substr(13));
    EXPECT_EQ(nexts, c.nexts) << c.states << c.after;
  }
}

TEST_F(ActorStatesTest, CustomLabelNamesItsFirstState) {
  const int32_t n = numstates;
  const auto lines = PatchLines("ACTOR Probe 1 States {\r\nSpawn:\r\nSPRT A 10\r\nFly:\r\nSPRT BC 10\r\nGoto Fly\r\n}");
  EXPECT_TRUE(HasLine(lines, "Next Frame = NewFrame 1"));
  // The state keeps its numbered name and gets the label as a second one in the same entry. The
  // state after it belongs to the same sequence but has only its number.
  EXPECT_EQ(StateNames->Get(n + 1), "S_PROBE1, S_PROBE_FLY");
  EXPECT_EQ(StateNames->Get(n + 2), "S_PROBE2");
  mobj_t actor{};
  actor.type = Info_GetMobjNumForName("Probe");
  // The label is found through the actor's name in any letter case, and the answer is an index
  // into the whole state table.
  EXPECT_EQ(SC_FindStateLabel(&actor, "PROBE::FLY"), n + 1);
  EXPECT_EQ(states[n + 2].nextstate, n + 1);
  // A later actor reaches it by its name.
  const auto next = PatchLines("ACTOR Other 2 States { Spawn:\r\nSPRT A 1\r\nGoto Probe::Fly\r\n}");
  // For the second actor, Fly is already in the table, so the patch gives its table index and not
  // its place within Probe.
  EXPECT_TRUE(HasLine(next, "Next Frame = OriginalFrame " + std::to_string(n + 1)));
}

// The first line asks for 513 states and the second for two more. The warning comes once for each
// line that does not fit, hence twice, and the first 512 states are kept, with S_BIG511 as the
// last.
TEST_F(ActorStatesTest, MoreThanFiveHundredTwelveStates) {
  const int32_t n = numstates;
  const std::string text = "ACTOR Big 1 States {\r\nSpawn:\r\nSPRT " + std::string(513, 'A') +
                           " 1\r\nSPRT AB 1\r\nStop\r\n}";
  const std::string warning = Warned("SC_ActordefToDEH(): Object has more than 512 states");
  EXPECT_EQ(Parse(text), warning + warning);
  EXPECT_EQ(numstates, n + 512);
  EXPECT_EQ(StateNames->Get(n + 511), "S_BIG511");
}

// PROJECTILE, or a parent that is a missile, turns the speed into fixed point: 8 * 65536 = 524288.
// Setting +MISSILE in the actor's own text does not, and a speed of 2048 is left as it is.
TEST_F(ActorStatesTest, MissileSpeedsAreMapUnitsPerTic) {
  // P2 is the row that needs this: it has no PROJECTILE and becomes a missile through its parent
  // alone.
  mobjinfo[drone_].Flags = MF_MISSILE;
  const struct {
    const char* text;
    const char* speed;
  } cases[] = {
      {"ACTOR P1 1 PROJECTILE Speed 8", "Speed = 524288"},
      {"ACTOR P2 : Drone 1\r\nSpeed 8", "Speed = 524288"},
      {"ACTOR P3 1 +MISSILE Speed 8", "Speed = 8"},
      {"ACTOR P4 1 PROJECTILE Speed 2048", "Speed = 2048"},
  };
  for (const auto& c : cases) EXPECT_TRUE(HasLine(PatchLines(c.text), c.speed)) << c.text;
}

// Offsets count states from the label: with See at 200, See+2 is 202 and "See - 1" is 199. Within
// the actor, three Spawn states take 0 to 2, so See starts at 3 and See+2 is NewFrame 5. A label
// may be used before it is defined. Super means the parent and Self the actor itself, and a state
// can also be reached by its name in the table.
TEST_F(ActorGotoTest, Targets) {
  mobjinfo[drone_].SeeState = 200;
  mobjinfo[drone_].DeathState = 300;
  // The name is read from the table, so the row depends on index 5 and not on what that state is
  // called.
  const std::string named = StateNames->Get(5);
  const struct {
    std::string parent;
    std::string states;
    std::string next;  // of the last state
  } cases[] = {
      {": Drone", "Spawn:\r\nSPRT A 4\r\nGoto See+2", "OriginalFrame 202"},
      {": Drone", "Spawn:\r\nSPRT A 4\r\nGoto See - 1", "OriginalFrame 199"},
      {"", "Spawn:\r\nSPRT ABC 4\r\nSee:\r\nSPRT ABC 4\r\nGoto See+2", "NewFrame 5"},
      {"", "Spawn:\r\nSPRT AB 4\r\nSee:\r\nSPRT A 4\r\nGoto Spawn", "NewFrame 0"},
      {"", "Spawn:\r\nSPRT A 4\r\nGoto See\r\nSee:\r\nSPRT B 4\r\nGoto Spawn+0", "NewFrame 0"},
      {"", "Spawn:\r\nSPRT A 4\r\nGoto Drone::See", "OriginalFrame 200"},
      {": Drone", "Spawn:\r\nSPRT A 4\r\nGoto Super::Death+1", "OriginalFrame 301"},
      {"", "Spawn:\r\nSPRT A 4\r\nGoto " + named, "OriginalFrame 5"},
      {"", "Spawn:\r\nSPRT A 4\r\nGoto Self::Spawn", "NewFrame 0"},
  };
  int32_t i = 0;
  for (const auto& c : cases) {
    const std::string text =
        "ACTOR G" + std::to_string(i++) + " " + c.parent + " 1\r\nStates\r\n{\r\n" + c.states + "\r\n}\r\n";
    const auto lines = PatchLines(text);
    std::string last;
    // Each hit replaces the one before, which leaves the target of the last state.
    for (const std::string& line : lines)
      if (line.rfind("Next Frame = ", 0) == 0) last = line.substr(13);
    EXPECT_EQ(last, c.next) << c.states;
  }
}

TEST_F(ActorGotoTest, UnknownLabelsWarnAndStop) {
  for (const char* label : {"Nowhere", "Nowhere+1", "Drone::Nowhere"}) {
    const std::string text = std::string("ACTOR U 1 States {\r\nSpawn:\r\nSPRT A 4\r\nGoto ") + label + "\r\n}";
    EXPECT_EQ(Parse(text), Warned("SC_ActordefToDEH(): Unknown label \"goto " + UpperCaseAscii(label) +
                                "\" in actor \"U\" (line 4)"));
    EXPECT_TRUE(HasLine(PatchLines(text), "Next Frame = OriginalFrame 0"));
  }
}

// A bad sprite or action is told once for its line, not once for each of
// its frames, with the actor and the line; the patch text leaves it out.
TEST_F(ActorStatesTest, BadSpritesAndActionsWarnOncePerLine) {
  const std::string text = "ACTOR V 1 States {\r\nSpawn:\r\nSPRT ABCD 4 A_CHACE\r\nSPR EF 4\r\nStop\r\n}";
  EXPECT_EQ(Parse(text), Warned("DEH_Parse(): Unknown action function = \"A_CHACE\" in actor \"V\" (line 3)") +
                             Warned("Info_GetSpriteNumForName(): Sprite name \"SPR\" must have 4 characters in "
                                    "actor \"V\" (line 4)"));
  const std::vector<std::string> lines = PatchLines(text);
  // The four states of the line with the bad action keep their sprite but have no action line at
  // all, so the two A_Null lines belong to the states E and F of the line with the bad sprite.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Sprite Number = SPRT"), 4);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Codep Frame = A_Null"), 2);
  EXPECT_FALSE(HasLine(lines, "Sprite Number = SPR"));
}

// A loop of the actor's own states that never takes a tic is told once when
// read; one with a duration, or one that leaves the actor, is not.
TEST_F(ActorStatesTest, ZeroTicLoopsWarnWhenRead) {
  // The third row has a state of 4 tics, but it lies before the loop and is not part of it, so the
  // warning still comes. One tic inside the loop is enough to prevent it, and so is a random
  // duration that may turn out as 0. Wait counts as a loop of its last state alone.
  const struct {
    const char* states;
    bool warned;
  } cases[] = {
      {"Spawn:\r\nSPRT A 0\r\nGoto Spawn", true},
      {"Spawn:\r\nSPRT A 0\r\nSPRT B 0\r\nLoop", true},
      {"Spawn:\r\nSPRT A 4\r\nSee:\r\nSPRT A 0\r\nSPRT B 0\r\nGoto See", true},
      {"Spawn:\r\nSPRT A 0\r\nSPRT B 0\r\nWait", true},
      {"Spawn:\r\nSPRT A 0\r\nSPRT B 1\r\nLoop", false},
      {"Spawn:\r\nSPRT A 0\r\nStop", false},
      {"Spawn:\r\nSPRT A 0\r\nGoto Drone::Spawn", false},
      {"Spawn:\r\nSPRT A RANDOMRANGE 0 3\r\nLoop", false},
  };
  for (const auto& c : cases) {
    const std::string printed = Parse(std::string("ACTOR Z 1 States {\r\n") + c.states + "\r\n}");
    // The hits are counted because finding the text once would not show a second warning.
    const size_t n = Occurrences(printed, "SC_ActordefToDEH(): States loop without a tic of duration in actor \"Z\"");
    EXPECT_EQ(n, c.warned ? 1u : 0u) << c.states << "\n" << printed;
  }
}

// A THINKER is first written out as an ordinary actor text, which then goes through the same
// parser. With devparm on, that text is listed, so the test can check it as well as the resulting
// tables. Three repeats become three equal state lines and not a counter.
TEST_F(ThinkerTest, TickerTextAndType) {
  const int32_t n = numstates;
  // Restores devparm at the end of the test, also when an ASSERT leaves it early.
  TKeep<bool> keep(devparm);
  devparm = true;
  const std::string printed = Parse("THINKER Ticker 9001 SCRIPT tick REPEAT 3 TIMES INTERVAL 35");
  const std::vector<std::string> text = {"",       "actor Ticker 9001", "{",        "    Health 10000",
                                         "    Radius 128", "    Height 128", "    Speed 0", "    Mass 1000",
                                         "    DONTDRAW",   "    States",     "    {",      "    Spawn:",
                                         "        NULL A 35 A_RunScript(tick)", "        NULL A 35 A_RunScript(tick)",
                                         "        NULL A 35 A_RunScript(tick)", "        Stop", "    }", "}"};
  std::string listing;
  // The text starts with an empty line, which takes number 000001, so the actor line is 000002.
  for (size_t i = 0; i < text.size(); i++) listing += IntToTextZeroPad(6, static_cast<int64_t>(i) + 1) + ": " + text[i] + "\r\n";
  EXPECT_NE(printed.find("Parsing ACTORDEF lump:\r\n" + listing + "--------\r\n"), std::string::npos) << printed;
  const int32_t t = Info_GetMobjNumForName("Ticker");
  ASSERT_GE(t, 0);
  EXPECT_EQ(Info_GetMobjName(t), "TICKER");
  EXPECT_EQ(mobjinfo[t].KurnEdNum, 9001);
  // The 128 of the text in fixed point: 128 * 65536 = 8388608.
  EXPECT_EQ(mobjinfo[t].Radius, 8388608);
  EXPECT_EQ(mobjinfo[t].Height, 8388608);
  EXPECT_EQ(mobjinfo[t].Mass, 1000);
  // DONTDRAW is the one flag in the generated text, and this is its bit.
  EXPECT_EQ(mobjinfo[t].Flags2_ex, 0x80u);
  ASSERT_EQ(numstates, n + 3);
  for (int32_t i = 0; i < 3; i++) {
    const state_t& s = states[n + i];
    EXPECT_EQ(s.tics, 35);
    std::string action;
    DEH_ActionName(s.action, action);
    // The table gives the action's name in capitals and without the A_ of the text.
    EXPECT_EQ(action, "RUNSCRIPT");
    ASSERT_NE(s.params, nullptr);
    EXPECT_EQ(s.params->Count(), 1);
    // The states follow one another, and Stop sends the last one to state 0, so the script runs
    // three times and no more.
    EXPECT_EQ(s.nextstate, i < 2 ? n + i + 1 : 0);
  }
}

// The parts may come in any order. The interval is 1 tic if none is given, and without REPEAT the
// thinker loops as with FOREVER, using a single state that leads back to itself. The word after 1
// is TIME: in the T4 row, TIMES ends up with 1 tic, so the interval behind it has no effect.
TEST_F(ThinkerTest, RepeatForms) {
  const struct {
    const char* text;
    int32_t states, tics;
    bool loops;
  } cases[] = {
      {"THINKER T1 SCRIPT tick REPEAT FOREVER", 1, 1, true},
      {"THINKER T2 REPEAT 1 TIME INTERVAL 5 SCRIPT s", 1, 5, false},
      {"THINKER T4 SCRIPT s REPEAT 1 TIMES INTERVAL 5", 1, 1, false},
      {"THINKER T5 SCRIPT s REPEAT 2 TIMES INTERVAL 5", 2, 5, false},
      {"THINKER T6 SCRIPT s INTERVAL 5", 1, 5, true},
  };
  for (const auto& c : cases) {
    const int32_t n = numstates;
    Parse(c.text);
    ASSERT_EQ(numstates, n + c.states) << c.text;
    if (c.states == 0) continue;
    EXPECT_EQ(states[n].tics, c.tics) << c.text;
    EXPECT_EQ(states[n + c.states - 1].nextstate, c.loops ? n : 0) << c.text;
  }
}

// A thinker's statement ends where the next statement begins, so several fit on one line. The
// editor number is optional and is -1 when left out.
TEST_F(ThinkerTest, StatementsInARowAndTheLineAfterTheName) {
  Parse("THINKER One 7001 SCRIPT a THINKER Two SCRIPT b\r\nACTOR Three 7003");
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("One")].KurnEdNum, 7001);
  EXPECT_EQ(mobjinfo[Info_GetMobjNumForName("Two")].KurnEdNum, -1);
  EXPECT_GE(Info_GetMobjNumForName("Three"), 0);
  // The number stands on the line after the name, so it is not read as part of the statement, and
  // neither a script nor a number is found.
  EXPECT_EQ(Parse("THINKER Four\r\n9001"),
            Warned("SC_ActordefToDEH(): \"THINKER\" Four does not have script"));
  EXPECT_LT(Info_GetMobjNumForName("Four"), 0);
}

// Each row must give exactly one warning and leave the number of types as it was, so no half-made
// thinker stays in the table.
TEST_F(ThinkerTest, RejectedStatementsDefineNothing) {
  const struct {
    const char* text;
    const char* warning;
  } cases[] = {
      {"THINKER Ticker REPEAT 3", "SC_ActordefToDEH(): \"THINKER\" Ticker does not have script"},
      {"THINKER Ticker SCRIPT s INTERVAL 0", "SC_SubmitThinker(): Thinker Ticker has invalid interval=0"},
      {"THINKER Ticker SCRIPT s REPEAT -2", "SC_SubmitThinker(): Thinker Ticker has negative repeat count=-2"},
      {"THINKER Ticker SCRIPT s REPEAT 100000000", "SC_SubmitThinker(): Thinker Ticker has too big repeat count=100000000"},
  };
  for (const auto& c : cases) {
    const int32_t types = nummobjtypes;
    EXPECT_EQ(Parse(c.text), Warned(c.warning)) << c.text;
    EXPECT_EQ(nummobjtypes, types) << c.text;
  }
  const int32_t n = numstates;
  // Each repeat takes one state, so 512 repeats just fit the limit of 512 states for an actor.
  Parse("THINKER Most SCRIPT s REPEAT 512");
  EXPECT_EQ(numstates, n + 512);
}

}  // namespace
