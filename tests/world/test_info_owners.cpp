/*
 * Checks how states are tied to the types that use them. A walk along nextstate collects a chain
 * into a list; Info_GetMobjStates gathers a type's states from its fields and from the owner
 * lists, which Info_InitStateOwners fills. Other cases cover the release of the tables and the
 * search for chains that loop without taking time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/m_lists.h"
#include "info_fixture.h"
#include "support/test_support.h"
#include "world/info_owners.h"

namespace {

using InfoOwnersTest = InfoTest;

std::vector<int32_t> Numbers(const TDNumberList& list) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
  return out;
}

// The caller owns the returned list, and gets an empty one, not null, for a type outside the
// table.
std::vector<int32_t> MobjStates(int32_t type) {
  const std::unique_ptr<TDNumberList> list(Info_GetMobjStates(type));
  return Numbers(*list);
}

// A new state with the given duration and next state.
int32_t NewState(int32_t tics, int32_t next) {
  const int32_t st = Info_GetNewState();
  states[st].tics = tics;
  states[st].nextstate = static_cast<uint16_t>(next);
  return st;
}

TEST_F(InfoOwnersTest, ChainsStopAtListedNullAndOutsideStates) {
  TDNumberList list;
  Info_AddStateChain(S_PLAY_RUN1, list);
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{150, 151, 152, 153}));
  // The walk adds to the list it is given: 155, 154 and 149 go behind the four run states.
  Info_AddStateChain(S_PLAY_ATK2, list);
  EXPECT_EQ(Numbers(list), (std::vector<int32_t>{150, 151, 152, 153, 155, 154, 149}));
  Info_AddStateChain(0, list);
  Info_AddStateChain(-4, list);
  Info_AddStateChain(numstates, list);
  EXPECT_EQ(list.Count(), 7);
  // A patched next state beyond the table ends the chain.
  const int32_t st = NewState(3, 0);
  states[st].nextstate = 60000;
  TDNumberList other;
  Info_AddStateChain(st, other);
  EXPECT_EQ(Numbers(other), std::vector<int32_t>{st});
}

TEST_F(InfoOwnersTest, MobjStatesInFieldOrderThenOwnedStates) {
  // The fields give 149, 150 to 153, 156 and 157, then 154; 155 is absent because no chain from a
  // field reaches it.
  EXPECT_EQ(MobjStates(MT_PLAYER),
            (std::vector<int32_t>{149, 150, 151, 152, 153, 156, 157, 154, 158, 159, 160, 161, 162, 163, 164, 165,
                                  166, 167, 168, 169, 170, 171, 172, 173}));
  EXPECT_TRUE(MobjStates(-1).empty());
  EXPECT_TRUE(MobjStates(nummobjtypes).empty());

  const int32_t type = Info_GetNewMobjInfo();
  const int32_t fields[] = {NewState(1, 0), NewState(1, 0), NewState(1, 0), NewState(1, 0),
                            NewState(1, 0), NewState(1, 0), NewState(1, 0), NewState(1, 0),
                            NewState(1, 0), NewState(1, 0), NewState(1, 0)};
  mobjinfo_t& info = mobjinfo[type];
  // Assigned in reverse, listed in field order.
  info.InteractState = fields[0];
  info.CrashState = fields[1];
  info.HealState = fields[2];
  info.RaiseState = fields[3];
  info.XdeathState = fields[4];
  info.DeathState = fields[5];
  info.MissileState = fields[6];
  info.MeleeState = fields[7];
  info.PainState = fields[8];
  info.SeeState = fields[9];
  info.SpawnState = fields[10];
  // S_BAR2 is recorded before S_BAR1, yet S_BAR1 is expected first: owned states follow in table
  // order. The third state is already there through SpawnState and must not appear twice.
  Info_AddStateOwner(S_BAR2, type);
  Info_AddStateOwner(S_BAR1, type);
  Info_AddStateOwner(fields[10], type);
  std::vector<int32_t> expected(std::rbegin(fields), std::rend(fields));
  expected.push_back(S_BAR1);
  expected.push_back(S_BAR2);
  EXPECT_EQ(MobjStates(type), expected);
}

TEST_F(InfoOwnersTest, OwnersAreRecordedOnce) {
  Info_AddStateOwner(S_BAR1, MT_BARREL);
  Info_AddStateOwner(S_BAR1, MT_BARREL);
  // A type or a state outside its table is ignored.
  Info_AddStateOwner(S_BAR1, -1);
  Info_AddStateOwner(S_BAR1, nummobjtypes);
  Info_AddStateOwner(numstates, MT_BARREL);
  ASSERT_NE(states[S_BAR1].owners, nullptr);
  EXPECT_EQ(Numbers(*states[S_BAR1].owners), std::vector<int32_t>{MT_BARREL});
  // A state gets its list with its first owner and has null until then.
  EXPECT_EQ(states[S_BAR2].owners, nullptr);
}

TEST_F(InfoOwnersTest, InitStateOwnersRecordsEveryTypesStates) {
  Info_InitStateOwners();
  // The last state of a chain: owners go to each state reached, not just to those named in a
  // field.
  EXPECT_EQ(Numbers(*states[S_PLAY_XDIE9].owners), std::vector<int32_t>{MT_PLAYER});
  EXPECT_EQ(Numbers(*states[S_BEXP3].owners), std::vector<int32_t>{MT_BARREL});
  EXPECT_EQ(Numbers(*states[S_BLOOD2].owners), std::vector<int32_t>{MT_BLOOD});
  // The invisible markers spawn in S_TNT1, the brain's targets first.
  const TDNumberList* tnt = states[S_TNT1].owners;
  ASSERT_NE(tnt, nullptr);
  EXPECT_EQ(tnt->Get(0), MT_BOSSTARGET);
  // Above 0 means listed but not first; a missing type would give -1.
  EXPECT_GT(tnt->IndexOf(MT_TELEPORTMAN), 0);
  EXPECT_GT(tnt->IndexOf(MT_PUSH), 0);
  EXPECT_EQ(tnt->IndexOf(MT_PLAYER), -1);
  EXPECT_EQ(states[S_NULL].owners, nullptr);
}

TEST_F(InfoOwnersTest, ShutDownFreesTheLists) {
  Info_InitStateOwners();
  // The state takes over these lists; Info_ShutDown deletes them, so the case must not.
  states[5].dlights = new T2DNumberList;
  states[5].voxels = new TDNumberList;
  Info_ShutDown();  // the sanitizer reports anything left
  EXPECT_EQ(states, nullptr);
  EXPECT_EQ(numstates, 0);
  EXPECT_EQ(sprnames, nullptr);
  EXPECT_EQ(mobjinfo, nullptr);
  I_InitInfo(true);
  EXPECT_EQ(numstates, 1042);
}

TEST_F(InfoOwnersTest, LoopCheck) {
  const int32_t self = NewState(0, 0);
  states[self].nextstate = static_cast<uint16_t>(self);
  // Reported though it lasts 5 tics itself, since its chain runs into the loop that takes no time.
  const int32_t into = NewState(5, self);
  const int32_t fine = NewState(0, 0);
  // One tic in the circle of fine and lasting is enough to pass.
  const int32_t lasting = NewState(1, fine);
  states[fine].nextstate = static_cast<uint16_t>(lasting);
  const int32_t beyond = NewState(0, 0);
  states[beyond].nextstate = 65000;
  TCapturePrint print;
  Info_CheckStates();
  EXPECT_EQ(print.Text(), "I_Warning: Info_CheckStates(): State " + std::to_string(self) +
                              " has possible infinite loop.\r\n" + "I_Warning: Info_CheckStates(): State " +
                              std::to_string(into) + " has possible infinite loop.\r\n");
  // The check only reports; the link stays as it was.
  EXPECT_EQ(states[self].nextstate, self);
}

TEST_F(InfoOwnersTest, BuiltInStatesPassTheLoopCheck) {
  TCapturePrint print;
  Info_CheckStates();
  EXPECT_EQ(print.Text(), "");
}

}  // namespace
