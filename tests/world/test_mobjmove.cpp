// The position check and the move: steps, drop-offs, ceilings, objects in the
// way and crossed lines, on two rooms that share one two-sided line at x = 256.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/z_zone.h"
#include "two_rooms.h"
#include "world/info.h"
#include "world/info_enums.h"
#include "world/info_random.h"
#include "world/p_level.h"
#include "world/p_maplink.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjmove.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectornodes.h"
#include "world_fixture.h"

namespace {

constexpr fixed_t U = FRACUNIT;

struct crossing_t {
  mobj_t* mo;
  int32_t line;
  int32_t oldside;
};
// Filled by the handler that SetUp installs. It outlives a single test, so SetUp also empties it.
std::vector<crossing_t> Crossings;

class MobjMove : public TWorldTest {
 protected:
  // The geometry has to be loaded before a test calls Spawn, which links its object into a sector.
  // The line handler records a crossing instead of running a script.
  void SetUp() override {
    TWorldTest::SetUp();
    I_InitInfo(true);  // the types' damage values
    P_InitSectorNodes();
    LoadGeometry(TwoRoomsWithNode());
    Crossings.clear();
    PS_EventCrossLine = [](mobj_t* mo, int32_t line, int32_t oldside) { Crossings.push_back({mo, line, oldside}); };
  }
  // The handler and the player's pointer to an object in level memory are cleared before the base
  // class takes the world down, so neither carries over into the next test.
  void TearDown() override {
    PS_EventCrossLine = nullptr;
    players[0].mo = nullptr;
    P_InitSectorNodes();
    Info_ShutDownRandom();
    Info_ShutDown();
    TWorldTest::TearDown();
  }

  // A zeroed object at (x, y, z) units on the heights of its sector, linked.
  static mobj_t* Spawn(int32_t x, int32_t y, int32_t z, uint32_t flags = 0, int32_t radius = 16, int32_t height = 56) {
    auto* mo = static_cast<mobj_t*>(Z_Malloc(sizeof(mobj_t), ZONE_LEVEL, nullptr));
    std::memset(mo, 0, sizeof(*mo));
    mo->x = x * U;
    mo->y = y * U;
    mo->z = z * U;
    mo->radius = radius * U;
    mo->height = height * U;
    mo->flags = flags;
    mo->type = 1;
    // Linking sets the subsector from x and y, so it comes after the position and before the two
    // height lines, which read through a pointer that is still null until then.
    P_LinkMobjToMap(mo);
    mo->floorz = mo->subsector->Sector->FloorHeight;
    mo->ceilingz = mo->subsector->Sector->CeilingHeight;
    return mo;
  }

  // Object and player must point at each other. Resetting the whole player first keeps state from
  // an earlier table row out, and type 0 replaces the type 1 given by Spawn.
  static void MakePlayer(mobj_t* mo) {
    players[0] = {};
    players[0].mo = mo;
    mo->player = &players[0];
    mo->type = 0;
  }
};

// The limits are inclusive: a player climbs 48 units and a monster 24, and one raw fixed-point
// unit more is refused. In the same way an object 56 high fits a gap of 56 but not one of 55.
TEST_F(MobjMove, StepDropAndCeilingTable) {
  struct Case {
    const char* what;
    bool player;
    fixed_t afloor, bfloor, bceiling;
    int32_t z;
    uint32_t flags;
    bool moved;
  };
  // The box straddles the shared line, so stepping up is also a drop-off
  // test: objects that climb high need MF_DROPOFF, as players have it.
  const Case cases[] = {
      {"player steps 48", true, 0, 48 * U, 128 * U, 0, MF_DROPOFF, true},
      {"player not 48 + 1 raw", true, 0, 48 * U + 1, 128 * U, 0, MF_DROPOFF, false},
      {"monster steps 24", false, 0, 24 * U, 128 * U, 0, 0, true},
      {"monster not 25", false, 0, 25 * U, 128 * U, 0, 0, false},
      {"teleporting skips the step", false, 0, 40 * U, 128 * U, 0, MF_TELEPORT | MF_DROPOFF, true},
      {"a high step is also a drop", false, 0, 24 * U + 1, 128 * U, 0, MF_DROPOFF, false},
      {"drop of 24", false, 24 * U, 0, 128 * U, 24, 0, true},
      {"drop of 30", false, 30 * U, 0, 128 * U, 30, 0, false},
      {"drop of 30 with dropoff", false, 30 * U, 0, 128 * U, 30, MF_DROPOFF, true},
      {"drop of 30 floating", false, 30 * U, 0, 128 * U, 30, MF_FLOAT, true},
      {"gap lower than the height", false, 0, 0, 55 * U, 0, 0, false},
      {"gap of the height", false, 0, 0, 56 * U, 0, 0, true},
      {"noclip passes all", false, 0, 100 * U, 110 * U, 0, MF_NOCLIP, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sectors[0].FloorHeight = c.afloor;
    Sectors[1].FloorHeight = c.bfloor;
    Sectors[1].CeilingHeight = c.bceiling;
    // With radius 16 the box spans 214 to 246 here, wholly in the first room. At x 260 it spans
    // 244 to 276 and takes in both rooms.
    mobj_t* mo = Spawn(230, 128, c.z, c.flags);
    if (c.player) MakePlayer(mo);
    EXPECT_EQ(P_TryMoveMobj(mo, 260 * U, 128 * U), c.moved);
    EXPECT_EQ(mo->x, (c.moved ? 260 : 230) * U);
    // The box touches both floors after the move, so the higher one counts. Rows with MF_NOCLIP
    // are left out, as only their position is checked.
    if (c.moved && !(c.flags & MF_NOCLIP)) {
      EXPECT_EQ(mo->floorz, std::max(c.afloor, c.bfloor));
      EXPECT_EQ(mo->ceilingz, c.bceiling);
    }
    // Takes the object off the map before the next row changes the heights under it, and frees the
    // player slot so that a monster row starts without a player.
    P_UnlinkMobjFromMap(mo);
    players[0] = {};
  }
}

// At z 20 the player's head is at 76, above the ceiling of 60, though the gap itself is high
// enough for its 56 units. The refused move still lowers it by one unit to 19, so a failed
// P_TryMoveMobj can change z.
TEST_F(MobjMove, APlayerUnderALowCeilingIsPushedDownAndNotMoved) {
  Sectors[1].CeilingHeight = 60 * U;
  mobj_t* mo = Spawn(230, 128, 20);
  MakePlayer(mo);
  EXPECT_FALSE(P_TryMoveMobj(mo, 260 * U, 128 * U));
  EXPECT_EQ(mo->z, 19 * U);
  EXPECT_EQ(mo->x, 230 * U);
  EXPECT_TRUE(CheckFloatOk);
  // A monster is only refused.
  mobj_t* monster = Spawn(230, 64, 20);
  EXPECT_FALSE(P_TryMoveMobj(monster, 260 * U, 64 * U));
  EXPECT_EQ(monster->z, 20 * U);
}

// At x 220 the box ends at 236, short of the shared line, so the first move stays on one flat. The
// second would end wholly on the other flat and is refused.
TEST_F(MobjMove, CantLeaveFloorPictureKeepsTheFlat) {
  Sectors[1].FloorPicture = static_cast<int16_t>(Sectors[0].FloorPicture + 1);
  mobj_t* mo = Spawn(200, 128, 0);
  mo->flags2_ex = MF2_EX_CANTLEAVEFLOORPIC;
  EXPECT_TRUE(P_TryMoveMobj(mo, 220 * U, 128 * U));
  EXPECT_FALSE(P_TryMoveMobj(mo, 300 * U, 128 * U));
  EXPECT_EQ(mo->x, 220 * U);
}

// Both radii are 16. A distance of exactly 32 counts as apart, and at x 69 the distance of 31 is
// contact.
TEST_F(MobjMove, SolidObjectsBlockWithinTheRadiusSumAndVerticalOverlap) {
  mobj_t* blocker = Spawn(100, 100, 0, MF_SOLID);
  mobj_t* mo = Spawn(40, 100, 0);
  EXPECT_TRUE(P_CheckMobjPosition(mo, 68 * U, 100 * U));  // offset 32 = radius sum
  EXPECT_FALSE(P_CheckMobjPosition(mo, 69 * U, 100 * U));
  // Not solid, shootable or special: never in the way.
  blocker->flags = 0;
  EXPECT_TRUE(P_CheckMobjPosition(mo, 100 * U, 100 * U));
  // High up under the ceiling: no vertical overlap.
  blocker->flags = MF_SOLID;
  // The blocker now spans 100 to 120 in height and the mover 0 to 56.
  blocker->z = 100 * U;
  blocker->height = 20 * U;
  EXPECT_TRUE(P_CheckMobjPosition(mo, 100 * U, 100 * U));
}

TEST_F(MobjMove, PassMobjAndTheFlyingSkulls) {
  mobj_t* below = Spawn(100, 100, 0, MF_SOLID, 16, 16);
  mobj_t* mo = Spawn(40, 100, 40, 0, 16, 16);
  mo->flags2_ex = MF2_EX_PASSMOBJ | MF2_EX_ONMOBJ;
  below->flags2_ex = MF2_EX_ONMOBJ;
  // The mover's feet are at 40 and the solid object's top is at 16, so it can pass over although
  // the two share the same x and y.
  EXPECT_TRUE(P_CheckMobjPosition(mo, 100 * U, 100 * U));
  below->type = MT_HEAD;
  mo->type = MT_SKULL;
  mo->z = 8 * U;  // overlapping, and the pair always blocks
  EXPECT_FALSE(P_CheckMobjPosition(mo, 100 * U, 100 * U));
}

TEST_F(MobjMove, AMissilePassesItsShooterAndStopsAtItsKind) {
  mobj_t* shooter = Spawn(100, 100, 0, MF_SOLID | MF_SHOOTABLE);
  shooter->type = MT_KNIGHT;
  mobj_t* missile = Spawn(40, 100, 10, MF_MISSILE, 8, 8);
  missile->target = shooter;
  // The missile stands right on a solid, shootable object, which lets it through only because it
  // is the missile's target.
  EXPECT_TRUE(P_CheckMobjPosition(missile, 100 * U, 100 * U));
  // The shooter becomes an MT_BRUISER while the new object is an MT_KNIGHT, so the two types
  // differ and still count as kin. The new object is 80 units from the shooter, which therefore
  // plays no part in these checks.
  shooter->type = MT_BRUISER;
  mobj_t* kin = Spawn(100, 180, 0, MF_SOLID | MF_SHOOTABLE);
  kin->type = MT_KNIGHT;
  EXPECT_FALSE(P_CheckMobjPosition(missile, 100 * U, 180 * U));
  missile->flags2_ex = MF2_EX_MISSILEHURTSPECIES;
  EXPECT_FALSE(P_CheckMobjPosition(missile, 100 * U, 180 * U));  // hit, not passed
  kin->flags = MF_SPECIAL;  // neither shootable nor solid
  kin->type = 5;
  EXPECT_TRUE(P_CheckMobjPosition(missile, 100 * U, 180 * U));
}

TEST_F(MobjMove, APushableGainsMomentum) {
  struct Case {
    const char* what;
    fixed_t pushfactor;
    fixed_t momx, momy;
    fixed_t gainx, gainy;
  } cases[] = {
      {"a quarter without a push factor", 0, 8 * U, 6, 2 * U, 1},
      {"a quarter of a backward push, toward zero", 0, -5, -(8 * U + 3), -1, -2 * U},
      {"a negative factor is none", -U, -7, 0, -1, 0},
      {"the push factor", U / 2, 8 * U, -U, 4 * U, -U / 2},
  };
  // Without a positive push factor the crate gains a quarter of the mover's momentum, cut toward
  // zero: -5 gives -1, where an arithmetic shift would give -2. A factor of U / 2 turns 8 units
  // into 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mobj_t* crate = Spawn(100, 100, 0, MF_SOLID);
    crate->flags2_ex = MF2_EX_PUSHABLE;
    crate->pushfactor = c.pushfactor;
    // A crate already moving shows that the push is added to its momentum and doesn't replace it.
    crate->momx = 3 * U;
    mobj_t* mo = Spawn(40, 100, 0);
    mo->momx = c.momx;
    mo->momy = c.momy;
    // The centres are 20 units apart, inside the radius sum of 32. The mover is refused, yet the
    // crate is pushed, so this check is more than a query: calling it twice would push twice.
    EXPECT_FALSE(P_CheckMobjPosition(mo, 80 * U, 100 * U));
    EXPECT_EQ(crate->momx, 3 * U + c.gainx);
    EXPECT_EQ(crate->momy, c.gainy);
    for (mobj_t* m : {mo, crate}) P_UnlinkMobjFromMap(m);
  }
}

TEST_F(MobjMove, LineFlagsBlockByKindOfMover) {
  line_t& shared = Lines[TWO_ROOMS_SHARED_LINE];
  struct Case {
    int16_t flags;
    bool player, friendly, missile, fits;
  };
  // Flag 0x1 stops monsters and players but not missiles. Flag 0x2 stops monsters and lets a
  // player by, unless the player's object is marked MF2_EX_FRIEND. 0x4000 alone doesn't stop an
  // ordinary mover.
  for (const Case c : {Case{0x1, false, false, false, false}, Case{0x1, true, false, false, false},
                       Case{0x1, false, false, true, true}, Case{0x2, false, false, false, false},
                       Case{0x2, true, false, false, true}, Case{0x2, true, true, false, false},
                       Case{0x4000, false, false, false, true}}) {
    SCOPED_TRACE(c.flags);
    shared.flags = static_cast<int16_t>(ML_TWOSIDED | c.flags);
    mobj_t* mo = Spawn(230, 128, 0, c.missile ? MF_MISSILE : 0);
    if (c.player) MakePlayer(mo);
    if (c.friendly) mo->flags2_ex = MF2_EX_FRIEND;
    EXPECT_EQ(P_CheckMobjPosition(mo, 250 * U, 128 * U), c.fits);
    // A check that fits must leave this null, so a line from an earlier refused row can't linger.
    EXPECT_EQ(CheckBlockingLine, c.fits ? nullptr : &shared);
    P_UnlinkMobjFromMap(mo);
    players[0] = {};
  }
  // One-sided walls stop everything and are the missile's touched line.
  mobj_t* missile = Spawn(128, 128, 0, MF_MISSILE);
  // With radius 16 at x 10 the box reaches to -6, over a wall of the first room.
  EXPECT_FALSE(P_CheckMobjPosition(missile, 10 * U, 128 * U));
  EXPECT_EQ(CheckTouchedLine, CheckLastSolidLine);
  EXPECT_NE(CheckTouchedLine, nullptr);
}

// The box at x 250 reaches 266 and so touches the second room, whose special is set. The same
// object at the same place fits until it becomes a player.
TEST_F(MobjMove, APlayerStopsAtAForceFieldLine) {
  Sectors[1].Special = 0x400;
  mobj_t* mo = Spawn(230, 128, 0);
  EXPECT_TRUE(P_CheckMobjPosition(mo, 250 * U, 128 * U));
  MakePlayer(mo);
  EXPECT_FALSE(P_CheckMobjPosition(mo, 250 * U, 128 * U));
  EXPECT_EQ(CheckForceFieldLine, &Lines[TWO_ROOMS_SHARED_LINE]);
}

TEST_F(MobjMove, CrossedScriptLinesRunTheirEventOnce) {
  Lines[TWO_ROOMS_SHARED_LINE].flags |= 0x400;
  mobj_t* mo = Spawn(230, 128, 0);
  // The centre at 250 is still left of the line at 256, though the box reaches 266. Only the move
  // to 262 takes the centre across.
  ASSERT_TRUE(P_TryMoveMobj(mo, 250 * U, 128 * U));  // touches, does not cross
  EXPECT_TRUE(Crossings.empty());
  ASSERT_TRUE(P_TryMoveMobj(mo, 262 * U, 128 * U));
  ASSERT_EQ(Crossings.size(), 1u);
  EXPECT_EQ(Crossings[0].mo, mo);
  EXPECT_EQ(Crossings[0].line, TWO_ROOMS_SHARED_LINE);
  // Crosses back with scripts turned off, then forward as a teleport with that flag cleared, so
  // each condition is tested by itself. Neither may add a second crossing.
  mo->flags2_ex = MF2_EX_DONTRUNSCRIPTS;
  ASSERT_TRUE(P_TryMoveMobj(mo, 250 * U, 128 * U));
  mo->flags2_ex = 0;
  mo->flags = MF_TELEPORT;
  ASSERT_TRUE(P_TryMoveMobj(mo, 262 * U, 128 * U));
  EXPECT_EQ(Crossings.size(), 1u);
}

TEST_F(MobjMove, MissilesMoveInSubSteps) {
  mobj_t* missile = Spawn(20, 128, 40, MF_MISSILE, 10, 8);
  ASSERT_TRUE(P_TryMoveMobj(missile, 120 * U, 128 * U));
  EXPECT_EQ(missile->x, 120 * U);
  EXPECT_FALSE(CheckSubStepBlocked);
  // A wall at the far end of a long step is still met.
  EXPECT_FALSE(P_TryMoveMobj(missile, 600 * U, 128 * U));
  EXPECT_EQ(missile->x, 120 * U);
}

}  // namespace
