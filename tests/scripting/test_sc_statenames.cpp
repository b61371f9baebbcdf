/*
 * Checks how state numbers get their names and how label texts lead back to state numbers. The
 * list StateNames, filled from a STATEDEF lump or the built-in names and then extended for weapon
 * and patch states, must stay in step with the state table: entry n names state n. The label tests
 * put an actor type, its parent and one extra list entry in place and resolve labels, offsets and
 * jumps through them. Random labels are compared with a byte read ahead from the generator, so a
 * test has to compute its expected value before it makes the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Base/m_random.h"
#include "actordef_fixture.h"
#include "scripting/sc_statenames.h"
#include "world/p_mobjrecord.h"
#include "world/p_statelabels.h"

namespace {

using StateNamesTest = ActordefTest;

// The states the weapon set-up appends.
void AddWeaponStates(int32_t count) {
  // Grows the state table itself and records the count; the names are left to the code under test.
  for (int32_t i = 0; i < count; i++) Info_GetNewState();
  weaponstatecount = count;
}

TEST_F(StateNamesTest, WithoutStatedefTheBuiltinNamesAndTheWeaponNames) {
  Lumps({{"OTHER", "S_A S_B"}});
  // The weapon states must exist before the lumps are parsed, because parsing also names them.
  // With 1042 built-in states and 57 of these the list ends at number 1098, which carries the
  // suffix 56. Numbers outside the list give an empty name.
  AddWeaponStates(57);
  SC_ParseActordefLumps();
  EXPECT_EQ(StateNames->Count(), numstates);
  EXPECT_EQ(numstates, 1099);
  const struct {
    int32_t n;
    const char* name;
  } cases[] = {{0, "S_NULL"},
               {1041, "S_DOGS_RAISE6"},
               {1042, "S_TARNOWEAPONINFO0"},
               {1098, "S_TARNOWEAPONINFO56"},
               {1099, ""},
               {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(SC_StateName(c.n), c.name) << c.n;
}

TEST_F(StateNamesTest, TheFirstStatedefLumpNamesTheBuiltinStates) {
  // The comment is skipped, commas, blanks and brackets of both sorts separate names, and the
  // quoted empty text still takes a place. That makes five entries, 0 to 4, so the loop goes on at
  // 5 and the list gets exactly NUMSTATES names.
  std::string text = "// the list\r\ns_zero, s_one(s_two){s_three} \"\"\r\n";
  for (int32_t i = 5; i < NUMSTATES; i++) text += " S_N" + std::to_string(i);
  Lumps({{"STATEDEF", text}, {"STATEDEF", "S_LATER"}});
  SC_ParseActordefLumps();
  ASSERT_EQ(StateNames->Count(), NUMSTATES);
  const struct {
    int32_t n;
    const char* name;
  } cases[] = {{0, "S_ZERO"}, {1, "S_ONE"}, {2, "S_TWO"}, {3, "S_THREE"}, {5, "S_N5"}, {1041, "S_N1041"}};
  for (const auto& c : cases) EXPECT_EQ(SC_StateName(c.n), c.name) << c.n;
  // An empty entry of a built-in state gives the built-in name.
  EXPECT_EQ(StateNames->Get(4), "");
  EXPECT_EQ(SC_StateName(4), statenames[4]);
}

TEST_F(StateNamesTest, AStatedefOfAnotherLengthIsRefused) {
  // Three names and none at all: either would leave numbers without their names, so the whole lump
  // is dropped and the built-in list is used.
  for (const char* text : {"S_ONE S_TWO S_THREE", ""}) {
    Lumps({{"STATEDEF", text}});
    TCapturePrint print;
    SC_ParseStatedefLump();
    EXPECT_EQ(print.Text(), Warned(std::string("SC_ParseStatedefLump(): STATEDEF holds ") +
                                   (*text ? "3" : "0") + " names, 1042 expected; built-in names used"));
    ASSERT_EQ(StateNames->Count(), NUMSTATES);
    EXPECT_EQ(SC_StateName(1), statenames[1]);
    EXPECT_EQ(StateNames->Get(1041), "S_DOGS_RAISE6");
  }
}

// A patch that appends states before the weapon names are added (or between
// actors) leaves them without names, and every later entry still names its
// own state.
TEST_F(StateNamesTest, StatesAppendedByPatchesGetEmptyEntries) {
  // Starts from a list that is far too short. Without filling it up first, the weapon names would
  // land at entry 1 and name built-in states.
  StateNames->Clear();
  StateNames->Add("S_NULL");
  AddWeaponStates(2);
  SC_AddWeaponInfoStates();
  EXPECT_EQ(StateNames->Count(), NUMSTATES + 2);
  EXPECT_EQ(StateNames->Get(NUMSTATES), "S_TARNOWEAPONINFO0");
  EXPECT_EQ(SC_StateName(1), statenames[1]);

  for (int32_t i = 0; i < 3; i++) Info_GetNewState();  // FRAME NEW in a patch
  // The next state to be added gets this number, so its name must land on the same entry. The
  // padding fills the gap left by the three unnamed states.
  const int32_t first = numstates;
  SC_PadStateNames(first);
  StateNames->Add("S_DRONE1");
  EXPECT_EQ(StateNames->IndexOfToken("s_drone1"), first);
  // States past the built-in ones have no name to fall back on, so an empty entry stays empty.
  EXPECT_EQ(SC_StateName(first - 1), "");
  SC_PadStateNames(first - 5);  // never shortens
  EXPECT_EQ(StateNames->Count(), first + 1);
}

// DRONE (spawn 100, see 105, no heal state) derived from HOVER (spawn 200),
// an actor of it in state 110.
class StateLabelTest : public ActordefTest {
 protected:
  // The list is padded to the length of the state table before the extra entry is added, so that
  // this entry gets a number of its own. It holds two names, and either of them must find it.
  void SetUp() override {
    ActordefTest::SetUp();
    mobjinfo[drone_].SpawnState = 100;
    mobjinfo[drone_].SeeState = 105;
    mobjinfo[drone_].HealState = 0;
    mobjinfo[hover_].SpawnState = 200;
    SC_PadStateNames(numstates);
    fly_ = StateNames->Count();
    StateNames->Add("S_DRONE3, S_DRONE_FLY");
    actor_.type = drone_;
    actor_.state = 110;
  }
  // One P_ExtRandom draw is expected: the byte it gives.
  static int32_t NextExtRandom() {
    // Works on a copy of the index, so looking ahead does not use up the byte.
    int32_t cursor = P_ExtRandomIndex();
    return M_CursorRandom(cursor);
  }
  int32_t fly_ = 0;
  mobj_t actor_{};
};

TEST_F(StateLabelTest, LabelsOfTheListTheTypeAndItsClasses) {
  // A bare label is looked up in the fields of the type and in names built from class and label,
  // so FLY finds S_DRONE_FLY. SUPER and a class name before the colons switch to that type. HEAL
  // gives 0, a label that is known but has no state, while -1 means not found; blanks around the
  // colons are enough for that.
  const struct {
    const char* label;
    int32_t state;  // -2: the entry with S_DRONE_FLY
  } cases[] = {
      {"SPAWN", 100},        {"SELF::SEE", 105},   {"SUPER::SPAWN", 200},  {"S_NULL", 0},
      {"s_dogs_raise6", 1041}, {"HEAL", 0},        {"DRONE::FLY", -2},     {"FLY", -2},
      {"s_drone_fly", -2},   {"S_DRONE3, S_DRONE_FLY", -2}, {"HOVER::SPAWN", 200}, {"hover :: spawn", -1},
      {"NOSUCH::SEE", -1},   {"XY", -1},           {"::SPAWN", -1},        {"", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SC_FindStateLabel(&actor_, c.label), c.state == -2 ? fly_ : c.state) << c.label;
  // A type without a parent has no SUPER.
  actor_.type = hover_;
  EXPECT_EQ(SC_FindStateLabel(&actor_, "SUPER::SPAWN"), -1);
  EXPECT_EQ(SC_FindStateLabel(&actor_, "SELF::SPAWN"), 200);
}

TEST_F(StateLabelTest, LabelsWithOffsetsAndJumps) {
  // The two functions differ on plain numbers. A number is no label, hence -1, but as a jump it
  // counts from the actor's state: 110 + 3 = 113. After a label it counts from the label, so See +
  // 2 is 107, and an unreadable offset counts as 0. The last row adds 110 to the largest 32-bit
  // value and expects the sum wrapped to a negative number.
  const struct {
    const char* text;
    int32_t label;
    int32_t jump;
  } cases[] = {
      {"See + 2", 107, 107}, {"see-1", 104, 104},     {" SPAWN ", 100, 100}, {"\"See\"", 105, 105},
      {"Nowhere+2", -1, -1}, {"SEE AGAIN", -1, -1},   {"SEE+x", 105, 105},   {"", -1, 0},
      {"3", -1, 113},        {"+3", -1, 113},         {"-1", -1, 109},       {"0", -1, 110},
      {"See", 105, 105},     {"+", -1, -1},           {"2147483647", -1, static_cast<int32_t>(0x8000006Du)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SC_GetStateFromLabel(&actor_, c.text), c.label) << c.text;
    EXPECT_EQ(SC_GetJumpState(&actor_, c.text), c.jump) << c.text;
  }
}

TEST_F(StateLabelTest, RandomLabelsDrawOneByte) {
  // The flag picks the function: a pick yields a label to resolve, a range yields a number that
  // counts as a jump. For the range, 110 + 1 + 2 * r / 256 is 111 for bytes below 128 and 112 from
  // there on.
  const struct {
    const char* text;
    bool jump;
    std::function<int32_t(int32_t r)> state;
  } cases[] = {
      {"RANDOMPICK(SPAWN, SEE)", false, [](int32_t r) { return r % 2 ? 105 : 100; }},
      {"RANDOM(1,2)", true, [](int32_t r) { return 111 + 2 * r / 256; }},
  };
  for (const auto& c : cases) {
    std::set<int32_t> seen;
    for (int32_t i = 0; i < 20; i++) {
      const int32_t before = P_ExtRandomIndex();
      const int32_t expected = c.state(NextExtRandom());
      EXPECT_EQ(c.jump ? SC_GetJumpState(&actor_, c.text) : SC_GetStateFromLabel(&actor_, c.text), expected)
          << c.text;
      EXPECT_EQ(P_ExtRandomIndex(), (before + 1) & 0xFF) << c.text;
      seen.insert(expected);
    }
    // Both outcomes must have come up in the 20 rounds, otherwise the comparison would have tested
    // one branch alone.
    EXPECT_EQ(seen.size(), 2u) << c.text;
  }
}

TEST_F(StateLabelTest, TheActionLibraryResolvesThroughTheList) {
  EXPECT_EQ(P_GetStateFromLabel(&actor_, "SUPER::SPAWN"), 200);
  EXPECT_EQ(P_GetJumpState(&actor_, "See"), 105);
  // Shutting down takes the hook away. The action library then no longer knows SUPER, but it still
  // resolves built-in state names with an offset.
  SC_ShutDown();
  EXPECT_EQ(P_StateLabelHooks.GetStateFromLabel, nullptr);
  EXPECT_EQ(P_GetStateFromLabel(&actor_, "SUPER::SPAWN"), -1);
  EXPECT_EQ(P_GetStateFromLabel(&actor_, "S_NULL+1"), 1);
  SC_Init();
  // Before the definitions are read the built-in names resolve already.
  EXPECT_EQ(P_GetStateFromLabel(&actor_, "s_dogs_raise6"), 1041);
}

TEST(RandomPick, PicksAndRangesDrawOneByteAfterReadingTheirWords) {
  // A pick takes word r % count, a range low + span * r / 256: for 4 to 6 and the byte 255 that is
  // 4 + 765 / 256 = 6. A third number is ignored. Texts without a draw lose at most one quote at
  // each end, so See with two quotes keeps one.
  const struct {
    const char* text;
    std::function<std::string(int32_t r)> result;  // nil: no draw, the text given
    const char* plain;
  } cases[] = {
      {"", nullptr, ""},
      {"RANDOMPICK(S_A, S_B, \"S_C\")",
       [](int32_t r) { return std::string(r % 3 == 0 ? "S_A" : r % 3 == 1 ? "S_B" : "S_C"); }, nullptr},
      {"randompick [x] [y]", [](int32_t r) { return std::string(r % 2 ? "y" : "x"); }, nullptr},
      {"RANDOM(4,6)", [](int32_t r) { return std::to_string(4 + 3 * r / 256); }, nullptr},
      {"RANDOM(7)", [](int32_t r) { return std::to_string(8 * r / 256); }, nullptr},
      {"Random(-2, 2, 9)", [](int32_t r) { return std::to_string(-2 + 5 * r / 256); }, nullptr},
      {"RANDOM", nullptr, "RANDOM"},
      {"ROCKET SEE", nullptr, "ROCKET SEE"},
      {"\"Spawn\"", nullptr, "Spawn"},
      {"\"Spawn", nullptr, "Spawn"},
      {"See\"\"", nullptr, "See\""},
  };
  M_ResetRandom();
  // Five rows draw a byte in each pass, so the passes meet each row with bytes from different
  // places of the table.
  for (int32_t pass = 0; pass < 40; pass++) {
    for (const auto& c : cases) {
      int32_t cursor = P_ExtRandomIndex();
      const uint8_t r = M_CursorRandom(cursor);
      const std::string got = SC_EvalRandomPick(c.text);
      if (c.result) {
        EXPECT_EQ(got, c.result(r)) << c.text;
        EXPECT_EQ(P_ExtRandomIndex(), cursor) << c.text;
      } else {
        EXPECT_EQ(got, c.plain) << c.text;
        // The cursor has already moved one step ahead; adding 255 under the mask takes it back to
        // the index before the call.
        EXPECT_EQ(P_ExtRandomIndex(), (cursor + 255) & 0xFF) << c.text << ": no draw";
      }
    }
  }
}

}  // namespace
