// Generalised movers over the mover fixture's S (floor 80, ceiling 160, tag
// 1) beside A (-32, 96), B (16, 200) and C (64, 128); pictures and specials
// tell which sector a change copied.
#include <gtest/gtest.h>

#include <vector>

#include "Base/m_random.h"
#include "mover_fixture.h"
#include "world/g_flowstate.h"
#include "world/p_doors.h"
#include "world/p_floor.h"
#include "world/p_genmovers.h"
#include "world/p_plats.h"

namespace {

// Kept at namespace scope because the hook's lambda captures nothing and has to read it from
// somewhere.
inline bool vanillademo = false;

// Each test writes a special into the shared tagline, calls a start function and reads the new
// mover from S's plane slots. Every sector has its own picture, special and word, so a copied
// value names its source.
class GenMovers : public TMoverTest {
 protected:
  void SetUp() override {
    TMoverTest::SetUp();
    P_ClearActivePlats();
    ring.sides[1].TopTexture = 1;
    // Changes that copy from the line's front sector therefore take A's values: picture 6, special
    // 11, word 1.
    tagline.FrontSector = A;
    Mark(S, 3, 9, 4);
    Mark(A, 6, 11, 1);
    Mark(B, 7, 12, 5);
    Mark(C, 8, 13, 2);
    vanillademo = false;
    G_FlowHooks.PlayingVanillaDemo = [] { return vanillademo; };
  }
  void TearDown() override {
    // The hook is global, so it is taken out before the next test can see it.
    G_FlowHooks.PlayingVanillaDemo = nullptr;
    P_ClearActivePlats();
    TMoverTest::TearDown();
  }
  // Floor and ceiling picture, special and word of a sector.
  static void Mark(sector_t* s, int16_t picture, int16_t special, int16_t word) {
    s->FloorPicture = s->CeilingPicture = picture;
    s->Special = special;
    s->reserved0 = word;
  }
  // Returns the same line each time, so a second call overwrites the special of the first. The
  // start functions may also change it, as the stairs do.
  line_t* Line(int32_t special) {
    tagline.Special = static_cast<int16_t>(special);
    return &tagline;
  }
  // Ends every mover and empties the plane slots and lists.
  void Clear() {
    // Stair locks, heights, pictures and specials are not restored here; a test that changes them
    // and goes on must reset them itself.
    for (thinker_t* t : Ring()) P_RemoveThinker(t);
    // A slot that still held a pointer would make the next start treat the sector as busy.
    for (sector_t& s : ring.sectors) s.floordata = s.ceilingdata = nullptr;
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    // Emptied so that Sounds() reports only what the next start plays.
    moversounds.clear();
  }
  // The slots are untyped, and floors and lifts share one while ceilings and doors share the
  // other. Each accessor is valid only after a start of its own kind.
  floormove_t* Floor() const { return static_cast<floormove_t*>(S->floordata); }
  ceiling_t* Ceiling() const { return static_cast<ceiling_t*>(S->ceilingdata); }
  vldoor_t* Door() const { return static_cast<vldoor_t*>(S->ceilingdata); }
  plat_t* Lift() const { return static_cast<plat_t*>(S->floordata); }
  static std::vector<int32_t> Sounds() {
    std::vector<int32_t> heard;
    for (const auto& s : moversounds) heard.push_back(s.second);
    return heard;
  }
};

// A floor or ceiling special of the family starting at base.
int32_t PlaneSpecial(int32_t base, int32_t trigger, int32_t speed, int32_t model, int32_t up, int32_t target,
                     int32_t change, int32_t crush) {
  // The fields do not overlap, so they can be joined with OR: trigger in bits 0-2, speed 3-4,
  // model 5, up 6, target 7-9, change 10-11, crush 12. For example 0x6309 is the floor base with
  // trigger 1, speed 1, target 6 and the up bit clear.
  return base | trigger | speed << 3 | model << 5 | up << 6 | target << 7 | change << 10 | crush << 12;
}

// Where each target code sends a plane going up and going down.
struct target_t {
  int32_t target;
  // Absolute heights, not distances.
  fixed_t up, down;
};

TEST_F(GenMovers, FloorsGoToEachTargetAtEachSpeed) {
  // Neighbour floors are -32, 16 and 64, so target 0 is the highest, 64, and target 1 the lowest,
  // -32. Target 2 is the next floor: none lies above 80, so going up stays at 80, and going down
  // gives 64. Target 3 is the lowest neighbour ceiling, 96, and target 4 is S's own ceiling.
  // Targets 5 and 6 move by 24, target 7 by 32.
  const target_t targets[] = {
      {0, 64 * U, 64 * U},   {1, -32 * U, -32 * U}, {2, 80 * U, 64 * U},  {3, 96 * U, 96 * U},
      {4, 160 * U, 160 * U}, {5, 104 * U, 56 * U},  {6, 104 * U, 56 * U}, {7, 112 * U, 48 * U},
  };
  for (const target_t& t : targets)
    for (int32_t up : {0, 1}) {
      SCOPED_TRACE(t.target * 2 + up);
      // Speed and crush are taken from the target number, so one loop covers all four speeds, 1,
      // 2, 4 and 8 units, and both crush settings.
      ASSERT_TRUE(P_StartGenFloor(Line(PlaneSpecial(GENFLOORBASE, 1, t.target & 3, 0, up, t.target, 0, t.target & 1))));
      const floormove_t* m = Floor();
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->type, FLOOR_GENERIC);
      EXPECT_EQ(m->floordestheight, up ? t.up : t.down);
      // The direction comes from the up bit alone. Target 1 going up still has direction 1
      // although -32 lies below the floor.
      EXPECT_EQ(m->direction, up ? 1 : -1);
      EXPECT_EQ(m->speed, (1 << (t.target & 3)) * U);
      EXPECT_EQ(m->crush, (t.target & 1) != 0);
      EXPECT_EQ(m->texture, 3);
      EXPECT_EQ(m->newspecial, 9);
      Clear();
    }
}

TEST_F(GenMovers, AFloorLoweredBy24AtTwoUnitsArrivesOnItsThirteenthTic) {
  ASSERT_TRUE(P_StartGenFloor(Line(0x6309)));
  // Twelve tics of 2 units cover the 24 from 80 to 56, but the mover only notices its arrival when
  // the next step would pass the destination, so it lives one tic longer.
  Run(12);
  EXPECT_EQ(S->FloorHeight, 56 * U);
  ASSERT_NE(S->floordata, nullptr);
  Run(1);
  EXPECT_EQ(S->floordata, nullptr);
}

TEST_F(GenMovers, FloorChangesTakeTheModelsPictureAndSpecial) {
  struct change_t {
    int32_t change, model, target, up;
    uint8_t kind;
    int16_t texture;
    int32_t special;
    int16_t word;
  };
  // Change 1 takes the picture and zeroes special and word, 2 takes the picture only, 3 takes all
  // of them. Model 0 copies from the front sector A; model 1 looks for a neighbour whose plane is
  // at the target height. If none is found, the mover stays FLOOR_GENERIC and keeps S's own
  // values.
  const change_t changes[] = {
      {0, 0, 0, 0, FLOOR_GENERIC, 3, 9, 4},
      {1, 0, 0, 0, FLOOR_GENERICCHANGEZERO, 6, 0, 0},
      {2, 0, 0, 0, FLOOR_GENERICCHANGETEXTURE, 6, 9, 4},
      {3, 0, 0, 0, FLOOR_GENERICCHANGE, 6, 11, 1},
      {1, 1, 0, 0, FLOOR_GENERICCHANGEZERO, 8, 0, 0},  // C's floor is at 64
      {3, 1, 0, 0, FLOOR_GENERICCHANGE, 8, 13, 2},
      {3, 1, 3, 1, FLOOR_GENERICCHANGE, 6, 11, 1},  // A's ceiling is at 96
      {3, 1, 6, 0, FLOOR_GENERIC, 3, 9, 4},          // no floor at 56
  };
  for (const change_t& c : changes) {
    // The trace number reads as change, model, target: 316 is change 3, model 1, target 6.
    SCOPED_TRACE(c.change * 100 + c.model * 10 + c.target);
    ASSERT_TRUE(P_StartGenFloor(Line(PlaneSpecial(GENFLOORBASE, 1, 1, c.model, c.up, c.target, c.change, 0))));
    const floormove_t* m = Floor();
    EXPECT_EQ(m->type, c.kind);
    EXPECT_EQ(m->texture, c.texture);
    EXPECT_EQ(m->newspecial, c.special);
    EXPECT_EQ(m->newreserved, c.word);
    Clear();
  }
  ASSERT_TRUE(P_StartGenFloor(Line(PlaneSpecial(GENFLOORBASE, 1, 1, 0, 0, 6, 2, 0))));
  // Thirteen tics again, 24 units at 2 a tic plus the arrival tic, which is when the picture is
  // applied.
  Run(13);
  EXPECT_EQ(S->floordata, nullptr);
  EXPECT_EQ(S->FloorPicture, 6) << "the front sector's picture on arrival";
  EXPECT_EQ(S->Special, 9);
}

TEST_F(GenMovers, CeilingsGoToEachTargetAndJoinTheCeilingList) {
  // Neighbour ceilings are 96, 200 and 128, so targets 0 and 1 are 200 and 96, and the next
  // ceiling from 160 is 200 up or 128 down. Target 3 is the highest neighbour floor, 64, and
  // target 4 is S's own floor, 80. Targets 5 and 6 move by 24, target 7 by 32.
  const target_t targets[] = {
      {0, 200 * U, 200 * U}, {1, 96 * U, 96 * U},   {2, 200 * U, 128 * U}, {3, 64 * U, 64 * U},
      {4, 80 * U, 80 * U},   {5, 184 * U, 136 * U}, {6, 184 * U, 136 * U}, {7, 192 * U, 128 * U},
  };
  for (const target_t& t : targets)
    for (int32_t up : {0, 1}) {
      SCOPED_TRACE(t.target * 2 + up);
      const int32_t special = PlaneSpecial(GENCEILINGBASE, 1, t.target & 3, 0, up, t.target, 0, t.target & 1);
      ASSERT_TRUE(P_StartGenCeiling(Line(special)));
      const ceiling_t* m = Ceiling();
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(activeceilings[0], m);
      EXPECT_EQ(m->type, CEILING_GENERIC);
      // Only the height on the side it moves towards is filled in; the other stays 0.
      EXPECT_EQ(up ? m->topheight : m->bottomheight, up ? t.up : t.down);
      EXPECT_EQ(up ? m->bottomheight : m->topheight, 0);
      EXPECT_EQ(m->direction, up ? 1 : -1);
      EXPECT_EQ(m->speed, (1 << (t.target & 3)) * U);
      EXPECT_EQ(m->crush, (t.target & 1) != 0);
      EXPECT_EQ(m->tag, 1);
      EXPECT_EQ(m->texture, 3);
      Clear();
    }
}

TEST_F(GenMovers, CeilingChangesTakeTheModelsPictureAndSpecial) {
  struct change_t {
    int32_t change, model, target, up;
    uint8_t kind;
    int16_t texture;
    int32_t special;
  };
  // With model 1 the neighbour is matched by ceiling, except for target 3, which is a floor height
  // and so is matched by floor: 64 finds C. Going up by 32 gives 192, which no neighbour has, so
  // nothing is copied.
  const change_t changes[] = {
      {0, 0, 0, 1, CEILING_GENERIC, 3, 9},
      {1, 0, 0, 1, CEILING_GENERICCHANGEZERO, 6, 0},
      {2, 0, 0, 1, CEILING_GENERICCHANGETEXTURE, 6, 9},
      {3, 0, 0, 1, CEILING_GENERICCHANGE, 6, 11},
      {3, 1, 0, 1, CEILING_GENERICCHANGE, 7, 12},  // B's ceiling is at 200
      {3, 1, 3, 0, CEILING_GENERICCHANGE, 8, 13},  // C's floor is at 64
      {3, 1, 7, 1, CEILING_GENERIC, 3, 9},         // no ceiling at 192
  };
  for (const change_t& c : changes) {
    SCOPED_TRACE(c.change * 100 + c.model * 10 + c.target);
    ASSERT_TRUE(P_StartGenCeiling(Line(PlaneSpecial(GENCEILINGBASE, 1, 1, c.model, c.up, c.target, c.change, 0))));
    EXPECT_EQ(Ceiling()->type, c.kind);
    EXPECT_EQ(Ceiling()->texture, c.texture);
    EXPECT_EQ(Ceiling()->newspecial, c.special);
    Clear();
  }
}

TEST_F(GenMovers, LiftsGoDownToEachTargetAndWaitTheirDelay) {
  struct lift_t {
    int32_t target, speed, delay;
    uint8_t kind;
    fixed_t low, high, speedunits;
    int32_t wait;
  };
  // Target 0 is the lowest neighbour floor and target 1 the next one below, 64. Target 2 is the
  // lowest neighbour ceiling, 96, held down to S's own floor at 80, so that lift has no way to go.
  // The perpetual lift's top is also 80, because the highest neighbour floor, 64, is lower than
  // where S stands. The waits are 1, 3, 5 and 10 seconds at 35 tics a second.
  const lift_t lifts[] = {
      {0, 0, 0, PLAT_GENLIFT, -32 * U, 80 * U, 2 * U, 35},
      {1, 1, 1, PLAT_GENLIFT, 64 * U, 80 * U, 4 * U, 105},
      {2, 2, 2, PLAT_GENLIFT, 80 * U, 80 * U, 8 * U, 175},
      {3, 3, 3, PLAT_GENPERPETUAL, -32 * U, 80 * U, 16 * U, 350},
  };
  for (const lift_t& l : lifts) {
    SCOPED_TRACE(l.target);
    // Lifts have their own layout: speed at bit 3, delay at bit 6, target at bit 8. Bit 5 is left
    // clear.
    ASSERT_TRUE(P_StartGenLift(Line(GENLIFTBASE | 1 | l.speed << 3 | l.delay << 6 | l.target << 8)));
    const plat_t* p = Lift();
    EXPECT_EQ(activeplats[0], p);
    EXPECT_EQ(p->type, l.kind);
    EXPECT_EQ(p->low, l.low);
    EXPECT_EQ(p->high, l.high);
    EXPECT_EQ(p->speed, l.speedunits);
    EXPECT_EQ(p->wait, l.wait);
    EXPECT_EQ(p->tag, 1);
    EXPECT_FALSE(p->crush);
    // A perpetual lift starts in a random direction, so its status is checked in the next test
    // instead.
    if (l.kind == PLAT_GENLIFT) EXPECT_EQ(p->status, PLAT_DOWN);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{SOUND_PSTART});
    Clear();
  }
}

TEST_F(GenMovers, APerpetualLiftDrawsItsDirectionFromTheNewerCursor) {
  for (uint8_t status : {0, 1}) {
    // The newer cursor placed before its first draw of that parity.
    M_ResetRandom();
    int32_t skip = 0;
    while ((P_ExtRandom() & 1) != status) skip++;
    // The search loop has already used up the deciding draw, so the cursor is reset and moved
    // forward by one draw less.
    M_ResetRandom();
    for (int32_t i = 0; i < skip; i++) P_ExtRandom();
    // Both cursors are noted to show that the start takes exactly one draw from the newer one,
    // wrapping at 256, and none from the other.
    const int32_t play = P_RandomIndex(), ext = P_ExtRandomIndex();
    ASSERT_TRUE(P_StartGenLift(Line(0x3701)));
    EXPECT_EQ(Lift()->status, status);
    EXPECT_EQ(P_RandomIndex(), play);
    EXPECT_EQ(P_ExtRandomIndex(), (ext + 1) & 255);
    // A stopped lift keeps its place, so the second start wakes it with its old status. That start
    // returns false although the lift runs again; crushers return true in the same situation.
    ASSERT_TRUE(P_StopPlatforms(&tagline));
    EXPECT_FALSE(P_StartGenLift(Line(0x3701))) << "restarting starts nothing new";
    EXPECT_EQ(Lift()->status, status);
    EXPECT_EQ(Lift()->thinker.function, P_PlatformThink);
    Clear();
  }
}

TEST_F(GenMovers, StairsBuildUpThenDownAndCountBusyStepsOnlyInVanillaDemos) {
  // Stairs spread through sectors with the same floor picture, so A and B are made eligible.
  A->FloorPicture = B->FloorPicture = S->FloorPicture;
  ASSERT_TRUE(P_StartGenStairs(Line(0x3141)));
  // A successful tagged start flips bit 8, the direction, so the next use of the line builds the
  // other way.
  EXPECT_EQ(tagline.Special, 0x3041);
  EXPECT_EQ(Floor()->type, FLOOR_GENERICSTEP);
  // Step size 1 is 8 units: S goes from 80 to 88, and A to 96 whatever its own floor was.
  EXPECT_EQ(Floor()->floordestheight, 88 * U);
  EXPECT_EQ(Floor()->speed, U / 4);
  const auto* a = static_cast<floormove_t*>(A->floordata);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->floordestheight, 96 * U);
  // The steps are linked by sector index, S being 0 and A being 1.
  EXPECT_EQ(S->nextsec, 1);
  EXPECT_EQ(A->prevsec, 0);
  EXPECT_EQ(B->floordata, nullptr) << "the chain goes on from A";
  EXPECT_FALSE(P_StartGenStairs(Line(0x3041))) << "locked while it builds";
  // S needs 32 tics for its 8 units at a quarter unit a tic, while A climbs 128 units from -32 and
  // needs 512. After 400 tics only S has arrived; the 200 that follow bring A home.
  Run(400);
  ASSERT_EQ(S->floordata, nullptr);
  EXPECT_EQ(S->stairlock, -1) << "until every step has arrived";
  EXPECT_FALSE(P_StartGenStairs(Line(0x3041)));
  Run(200);
  ASSERT_EQ(A->floordata, nullptr);
  EXPECT_EQ(S->stairlock, 0);
  ASSERT_TRUE(P_StartGenStairs(Line(0x3041)));
  EXPECT_EQ(tagline.Special, 0x3141);
  EXPECT_EQ(Floor()->direction, -1);
  // Downwards the steps count from S's present floor: 88 - 8 = 80, then 72 for A.
  EXPECT_EQ(Floor()->floordestheight, 80 * U);
  EXPECT_EQ(static_cast<floormove_t*>(A->floordata)->floordestheight, 72 * U);
  Clear();

  struct busy_t {
    bool vanilla;
    fixed_t bheight;
  };
  // With A busy the chain passes on to B. Normally the skipped sector adds no height and B gets
  // 96; in a vanilla demo it still counts as a step, so B gets 104.
  for (const busy_t& b : {busy_t{false, 96 * U}, busy_t{true, 104 * U}}) {
    SCOPED_TRACE(b.vanilla);
    S->FloorHeight = 80 * U;
    S->stairlock = A->stairlock = B->stairlock = 0;
    vanillademo = b.vanilla;
    int32_t busy = 0;
    // Any non-null pointer marks the floor as busy. Clear() empties the slot before the local
    // variable goes away.
    A->floordata = &busy;
    ASSERT_TRUE(P_StartGenStairs(Line(0x3141)));
    ASSERT_NE(B->floordata, nullptr);
    EXPECT_EQ(static_cast<floormove_t*>(B->floordata)->floordestheight, b.bheight);
    Clear();
  }
}

TEST_F(GenMovers, StairsFollowOnlyTheirOwnPictureUnlessToldToIgnoreIt) {
  A->FloorPicture = S->FloorPicture;
  ASSERT_TRUE(P_StartGenStairs(Line(0x3141)));
  EXPECT_NE(A->floordata, nullptr);
  EXPECT_EQ(B->floordata, nullptr);
  Clear();
  for (sector_t& s : ring.sectors) s.stairlock = 0;
  // Picture 99 matches nothing, so S rises alone.
  A->FloorPicture = 99;
  ASSERT_TRUE(P_StartGenStairs(Line(0x3141)));
  EXPECT_EQ(A->floordata, nullptr);
  EXPECT_EQ(B->floordata, nullptr);
  Clear();
  for (sector_t& s : ring.sectors) s.stairlock = 0;
  ASSERT_TRUE(P_StartGenStairs(Line(0x3341)));
  EXPECT_NE(A->floordata, nullptr) << "bit 9 takes any picture";
  S->stairlock = -1;
  Clear();
  // Set again after Clear() has emptied the slots, so it is the lock and not a busy floor that
  // refuses the start.
  S->stairlock = -1;
  EXPECT_FALSE(P_StartGenStairs(Line(0x3341))) << "a locked start is skipped";
}

TEST_F(GenMovers, CrushersRestartStoppedOnesAndStartTheirOwn) {
  struct crusher_t {
    int32_t special;
    uint8_t kind;
    fixed_t speed;
  };
  // Speed is in bits 3-4 and bit 6 makes the crusher silent: 0x2FD1 is 0x2F80 with bit 6, speed 2
  // and trigger 1, hence silent at 4 units.
  const crusher_t crushers[] = {{0x2FC1, CEILING_GENERICSILENTCRUSHER, U},
                                {0x2F81, CEILING_GENERICCRUSHER, U},
                                {0x2F99, CEILING_GENERICCRUSHER, 8 * U},
                                {0x2FD1, CEILING_GENERICSILENTCRUSHER, 4 * U}};
  for (const crusher_t& c : crushers) {
    SCOPED_TRACE(c.special);
    ASSERT_TRUE(P_StartGenCrusher(Line(c.special)));
    const ceiling_t* m = Ceiling();
    EXPECT_EQ(activeceilings[0], m);
    EXPECT_EQ(m->type, c.kind);
    EXPECT_TRUE(m->crush);
    EXPECT_EQ(m->direction, -1);
    EXPECT_EQ(m->topheight, 160 * U);
    // The crusher stops 8 units above the floor, 80 + 8.
    EXPECT_EQ(m->bottomheight, 88 * U);
    EXPECT_EQ(m->speed, c.speed);
    EXPECT_EQ(m->oldspeed, c.speed);
    EXPECT_EQ(m->tag, 1);
    ASSERT_TRUE(P_StopCeilingMovers(&tagline));
    // The restart reuses the stopped mover, so m stays valid and is checked again below.
    EXPECT_TRUE(P_StartGenCrusher(Line(c.special))) << "a restart counts";
    EXPECT_EQ(m->direction, -1);
    EXPECT_EQ(m->thinker.function, P_CeilingMoverThink);
    Clear();
  }
}

TEST_F(GenMovers, KeyedDoorsOpenAtTheirSpeedAndRecordTheirLine) {
  struct keyed_t {
    int32_t speed, stays;
    uint8_t kind;
    fixed_t units;
    int32_t sound;
  };
  const keyed_t doors[] = {
      {0, 0, DOOR_GENRAISE, 2 * U, SOUND_DOROPN},       {1, 0, DOOR_GENRAISE, 4 * U, SOUND_DOROPN},
      {2, 0, DOOR_GENBLAZERAISE, 8 * U, SOUND_BDOPN},   {3, 0, DOOR_GENBLAZERAISE, 16 * U, SOUND_BDOPN},
      {0, 1, DOOR_GENOPEN, 2 * U, SOUND_DOROPN},        {3, 1, DOOR_GENBLAZEOPEN, 16 * U, SOUND_BDOPN},
  };
  // The door starts closed, with its ceiling on the floor at 80.
  S->CeilingHeight = S->FloorHeight;
  for (const keyed_t& k : doors) {
    SCOPED_TRACE(k.speed * 2 + k.stays);
    // Speed sits at bit 3, the stay-open flag at bit 5 and the key at bit 6. Speeds 2 and 3 select
    // the blazing kinds and their sound.
    ASSERT_TRUE(P_StartGenLockedDoor(Line(GENLOCKEDBASE | 3 | k.speed << 3 | k.stays << 5 | 2 << 6)));
    const vldoor_t* d = Door();
    EXPECT_EQ(d->type, k.kind);
    EXPECT_EQ(d->speed, k.units);
    EXPECT_EQ(d->direction, 1);
    // Doors open to 4 units below the lowest neighbour ceiling, 96 - 4.
    EXPECT_EQ(d->topheight, 92 * U);
    EXPECT_EQ(d->topwait, 150);
    EXPECT_EQ(d->line, &tagline);
    EXPECT_EQ(Sounds(), std::vector<int32_t>{k.sound});
    Clear();
  }
  ASSERT_TRUE(P_StartGenLockedDoor(Line(0x3883)));
  EXPECT_EQ(Door()->type, DOOR_GENRAISE);
}

TEST_F(GenMovers, DoorsDecodeTheirKindSpeedAndDelay) {
  struct door_t {
    int32_t special;
    uint8_t kind;
    int32_t direction;
    fixed_t top, speed;
    int32_t wait;
    std::vector<int32_t> sounds;
  };
  // Bits 5-6 give the kind, 0 raise, 1 open, 2 close then open, 3 close, and bits 8-9 the delay.
  // So 0x3F59 is kind 2, speed 3, delay 3. Unlike keyed doors, the slow opening ones play
  // SOUND_BDOPN too. A close-then-open door records the ceiling it started from, here 80, as its
  // top.
  const door_t doors[] = {
      {0x3C39, DOOR_GENBLAZEOPEN, 1, 92 * U, 16 * U, 35, {SOUND_BDOPN}},
      {0x3D01, DOOR_GENRAISE, 1, 92 * U, 2 * U, 150, {SOUND_BDOPN}},
      {0x3E09, DOOR_GENRAISE, 1, 92 * U, 4 * U, 300, {SOUND_BDOPN}},
      {0x3C51, DOOR_GENBLAZECDO, -1, 80 * U, 8 * U, 35, {SOUND_DORCLS}},
      {0x3F41, DOOR_GENCDO, -1, 80 * U, 2 * U, 1050, {SOUND_DORCLS}},
      {0x3F59, DOOR_GENBLAZECDO, -1, 80 * U, 16 * U, 1050, {SOUND_DORCLS}},
      {0x3C61, DOOR_GENCLOSE, -1, 92 * U, 2 * U, 35, {SOUND_DORCLS}},
      {0x3C71, DOOR_GENBLAZECLOSE, -1, 92 * U, 8 * U, 35, {SOUND_DORCLS}},
  };
  for (const door_t& d : doors) {
    SCOPED_TRACE(d.special);
    S->CeilingHeight = S->FloorHeight;
    ASSERT_TRUE(P_StartGenDoor(Line(d.special)));
    EXPECT_EQ(Door()->type, d.kind);
    EXPECT_EQ(Door()->direction, d.direction);
    EXPECT_EQ(Door()->topheight, d.top);
    EXPECT_EQ(Door()->speed, d.speed);
    EXPECT_EQ(Door()->topwait, d.wait);
    EXPECT_EQ(Door()->line, &tagline);
    EXPECT_EQ(Sounds(), d.sounds);
    Clear();
  }
  // 92 is already the open height, so the start succeeds without a sound.
  S->CeilingHeight = 92 * U;
  ASSERT_TRUE(P_StartGenDoor(Line(0x3C01)));
  EXPECT_TRUE(Sounds().empty()) << "already open";
  Clear();
  S->CeilingHeight = S->FloorHeight;
  ASSERT_TRUE(P_StartGenDoor(Line(0x3C39)));
  // A full step would reach 96, so the ceiling is held at its top of 92.
  Run(1);
  EXPECT_EQ(S->CeilingHeight, 92 * U) << "16 units at once";
  Run(1);
  EXPECT_EQ(S->ceilingdata, nullptr) << "open and stay";
}

TEST_F(GenMovers, AManualTriggerMovesOnlyTheSectorBehindTheLineAndNeedsOne) {
  struct family_t {
    bool (*start)(line_t*);
    int32_t special;  // trigger 6; 7 is tried too
    bool ceiling;
  };
  const family_t families[] = {
      {P_StartGenFloor, 0x6306, false},    {P_StartGenCeiling, 0x4306, true}, {P_StartGenLift, 0x3406, false},
      {P_StartGenStairs, 0x3146, false},   {P_StartGenCrusher, 0x2FC6, true}, {P_StartGenLockedDoor, 0x3887, true},
      {P_StartGenDoor, 0x3C06, true},
  };
  // S and C now both carry the line's tag, so a start that searched by tag would move them and be
  // caught.
  C->Tag = 1;
  for (const family_t& f : families)
    for (int32_t trigger7 : {0, 1}) {
      const int32_t special = f.special | trigger7;
      SCOPED_TRACE(special);
      // With no back sector a manual start has nothing to move, and it must not fall back on the
      // tag.
      tagline.BackSector = nullptr;
      EXPECT_FALSE(f.start(Line(special)));
      for (const sector_t& s : ring.sectors) EXPECT_EQ(f.ceiling ? s.ceilingdata : s.floordata, nullptr);
      tagline.BackSector = B;
      EXPECT_TRUE(f.start(Line(special)));
      EXPECT_NE(f.ceiling ? B->ceilingdata : B->floordata, nullptr);
      EXPECT_EQ(f.ceiling ? S->ceilingdata : S->floordata, nullptr);
      EXPECT_EQ(f.ceiling ? C->ceilingdata : C->floordata, nullptr);
      EXPECT_EQ(tagline.Special, special) << "a manual stair line keeps its direction";
      EXPECT_FALSE(f.start(Line(special))) << "busy";
      Clear();
      // Clear() leaves the stair locks set, which would block the next round of the stair family.
      for (sector_t& s : ring.sectors) s.stairlock = 0;
    }
}

TEST_F(GenMovers, TaggedTriggersStartOneMoverInEveryFreeTaggedSector) {
  C->Tag = 1;
  int32_t busy = 0;
  B->Tag = 1;
  // B is tagged too but occupied, so the start must pass over it, leave its slot alone and still
  // reach the others.
  B->ceilingdata = &busy;
  ASSERT_TRUE(P_StartGenDoor(Line(0x3C01)));
  EXPECT_NE(S->ceilingdata, nullptr);
  EXPECT_NE(C->ceilingdata, nullptr);
  EXPECT_EQ(B->ceilingdata, &busy);
  B->ceilingdata = nullptr;
  Clear();
  // No sector has tag 2, so nothing starts and the result is false.
  tagline.Tag = 2;
  EXPECT_FALSE(P_StartGenFloor(Line(0x6309)));
}

}  // namespace
