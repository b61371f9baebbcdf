/*
 * Checks how P_SetMobjState walks a chain of states, how P_StateTics picks a duration and how
 * P_MobjThinker counts it down. A state with zero tics passes straight on to its next state within
 * the same call, until a state has tics or state 0 removes the object. The test actions take no
 * data of their own, so they report and are steered through the two globals below.
 */
#include <gtest/gtest.h>

#include <set>

#include "mobj_fixture.h"

namespace {

int32_t actioncalls = 0;
// Has to be set before a state with JumpAction is entered.
int32_t jumptarget = 0;

void CountAction(mobj_t*, player_t*, pspdef_t*) { actioncalls++; }
// Puts the object into another state behind the state machine's back.
void JumpAction(mobj_t* mo, player_t*, pspdef_t*) {
  mo->state = jumptarget;
  // Zero tics keep the chain running after the jump.
  mo->tics = 0;
}

class MobjStates : public TMobjTest {
 protected:
  void SetUp() override {
    TMobjTest::SetUp();
    actioncalls = 0;
  }
};

// Random select wins when both flags are set, and a draw of 128 or more takes tics2. Random range
// gives 4 + draw % 5, so a draw of 13 gives 7, but equal tics stay fixed at that value.
TEST_F(MobjStates, StateTicsByFlags) {
  struct Case {
    int32_t tics, tics2, flags;
  };
  for (const Case c : {Case{5, 9, 0}, Case{5, 9, MF_EX_STATE_RANDOM_SELECT}, Case{8, 4, MF_EX_STATE_RANDOM_RANGE},
                       Case{4, 8, MF_EX_STATE_RANDOM_RANGE}, Case{6, 6, MF_EX_STATE_RANDOM_RANGE},
                       Case{5, 9, MF_EX_STATE_RANDOM_SELECT | MF_EX_STATE_RANDOM_RANGE}}) {
    SCOPED_TRACE(testing::Message() << c.tics << "/" << c.tics2 << " flags " << c.flags);
    state_t st{};
    st.tics = c.tics;
    st.tics2 = c.tics2;
    st.flags_ex = c.flags;
    // Covers 256 positions of the generator. Each is reached twice from a reset, once to learn the
    // draw and once for P_StateTics to use it.
    for (int32_t i = 0; i < 256; i++) {
      M_ResetRandom();
      for (int32_t k = 0; k < i; k++) P_Random();
      const uint8_t r = P_Random();
      M_ResetRandom();
      for (int32_t k = 0; k < i; k++) P_Random();
      const int32_t tics = P_StateTics(st);
      int32_t want = c.tics;
      if (c.flags & MF_EX_STATE_RANDOM_SELECT) want = r >= 128 ? c.tics2 : c.tics;
      else if ((c.flags & MF_EX_STATE_RANDOM_RANGE) && c.tics != c.tics2) want = 4 + r % 5;
      ASSERT_EQ(tics, want) << "draw " << int(r);
    }
  }
}

TEST_F(MobjStates, RandomRangeCoversEveryValueFromFourToEight) {
  state_t st{};
  // The larger bound comes first here, and the range must still run from 4 to 8.
  st.tics = 8;
  st.tics2 = 4;
  st.flags_ex = MF_EX_STATE_RANDOM_RANGE;
  std::set<int32_t> seen;
  for (int32_t i = 0; i < 256; i++) seen.insert(P_StateTics(st));
  EXPECT_EQ(seen, (std::set<int32_t>{4, 5, 6, 7, 8}));
}

TEST_F(MobjStates, ZeroTicChainToStateZeroRemoves) {
  const int32_t last = NewState(0, 0, CountAction);
  const int32_t first = NewState(0, last, CountAction);
  const int32_t type = NewType();
  mobj_t* mo = Spawn(type);
  // False tells the caller that the object is gone. Both actions run once on the way, and the key
  // no longer finds the object.
  EXPECT_FALSE(P_SetMobjState(mo, first));
  EXPECT_EQ(actioncalls, 2);
  EXPECT_EQ(mo->state, 0);
  EXPECT_TRUE(P_MobjRemoved(mo));
  EXPECT_EQ(MobjList->FindMobjFromKey(mo->key), nullptr);
}

TEST_F(MobjStates, DoNotRemoveKeepsTheLastState) {
  const int32_t last = NewState(0, 0);
  const int32_t first = NewState(0, last);
  mobj_t* mo = Spawn(NewType());
  // With this flag the call still returns false, but the object lives on in the last state before
  // 0.
  mo->flags_ex |= MF_EX_DONOTREMOVE;
  EXPECT_FALSE(P_SetMobjState(mo, first));
  EXPECT_EQ(mo->state, last);
  EXPECT_FALSE(P_MobjRemoved(mo));
}

TEST_F(MobjStates, StopsAtTheFirstStateWithTics) {
  const int32_t third = NewState(7, 0, CountAction);
  const int32_t second = NewState(3, third, CountAction);
  const int32_t first = NewState(0, second, CountAction);
  mobj_t* mo = Spawn(NewType());
  EXPECT_TRUE(P_SetMobjState(mo, first));
  EXPECT_EQ(mo->state, second);
  EXPECT_EQ(mo->tics, 3);
  EXPECT_EQ(mo->sprite, 7);
  EXPECT_EQ(mo->frame, 3);
  // Only the first two actions ran; the third state waits until the 3 tics are over.
  EXPECT_EQ(actioncalls, 2);
}

// Entering b stores a as the previous state. Entering c under the same stamp keeps a and skips b,
// so several changes within one stamp count as one. After the stamp moves, the state being left,
// c, is stored.
TEST_F(MobjStates, PreviousStateIsTheOneBeforeTheFirstChangeOfTheStamp) {
  const int32_t a = NewState(5, 0), b = NewState(5, 0), c = NewState(5, 0);
  mobj_t* mo = Spawn(NewType("Stamp", a));
  EXPECT_EQ(mo->prevstate, a);
  checkstamp++;
  P_SetMobjState(mo, b);
  P_SetMobjState(mo, c);
  EXPECT_EQ(mo->prevstate, a) << "the stamp did not move between the two changes";
  checkstamp++;
  P_SetMobjState(mo, a);
  EXPECT_EQ(mo->prevstate, c);
}

// The action moves the object to target, whose own next state has 9 tics. The chain still
// continues with after, because the next number belongs to the state that was entered, not to the
// one the action left behind.
TEST_F(MobjStates, NextNumberComesFromTheEnteredState) {
  const int32_t target = NewState(0, NewState(9, 0));
  const int32_t after = NewState(4, 0);
  jumptarget = target;
  const int32_t jumping = NewState(0, after, JumpAction);
  mobj_t* mo = Spawn(NewType());
  EXPECT_TRUE(P_SetMobjState(mo, jumping));
  EXPECT_EQ(mo->state, after);
}

TEST_F(MobjStates, EndlessZeroTicLoopIsFatal) {
  const int32_t loop = Info_GetNewState();
  // The state leads to itself without tics, so the chain would not end unless the cycle is
  // detected.
  states[loop].nextstate = static_cast<uint16_t>(loop);
  mobj_t* mo = Spawn(NewType("Looper"));
  EXPECT_EQ(FatalText([&] { P_SetMobjState(mo, loop); }),
            "P_SetMobjState(): Infinite state cycle detected in object \"Looper\"!");
}

TEST_F(MobjStates, RemovalInsideTheChainEndsIt) {
  // RemoveSelf then state 0: the pickup must be queued and unlinked once.
  const int32_t removing = NewState(0, 0, A_RemoveSelf);
  const int32_t type = NewType();
  // Makes the object a pickup, so its removal is visible as an entry in the respawn queue.
  mobjinfo[type].Flags = MF_SPECIAL;
  mobj_t* mo = Spawn(type);
  EXPECT_FALSE(P_SetMobjState(mo, removing));
  EXPECT_TRUE(P_MobjRemoved(mo));
  EXPECT_EQ(ItemRespawnHead, 1);
  // Another pass through the removal would queue the item twice and move the head to 2.
  A_RemoveSelf(mo, nullptr, nullptr);
  EXPECT_EQ(ItemRespawnHead, 1) << "a removed object is not removed again";
}

TEST_F(MobjStates, TicsCountDownIntoTheNextState) {
  const int32_t next = NewState(2, 0);
  const int32_t timed = NewState(2, next);
  mobj_t* mo = Spawn(NewType("Timed", timed));
  EXPECT_EQ(mo->tics, 2);
  // The first think leaves 1 tic. The second uses it up and enters the next state with its full 2
  // tics, and two more thinks lead to state 0 and removal.
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->state, timed);
  P_MobjThinker(&mo->thinker);
  EXPECT_EQ(mo->state, next);
  EXPECT_EQ(mo->tics, 2);
  P_MobjThinker(&mo->thinker);
  P_MobjThinker(&mo->thinker);
  EXPECT_TRUE(P_MobjRemoved(mo));
}

}  // namespace
