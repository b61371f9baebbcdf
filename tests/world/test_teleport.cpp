// Teleport lines: to a marker with fog, silently to a marker, and from one
// line to another of the same tag.
#include <gtest/gtest.h>

#include "Base/tables.h"
#include "line_fixture.h"
#include "slab_map.h"
#include "world/info_enums.h"
#include "world/p_maputl.h"
#include "world/p_teleport.h"

namespace {

class Teleports : public TLineTest {
 protected:
  mobj_t* Marker(fixed_t x, fixed_t y, angle_t angle = 0) {
    mobj_t* marker = Spawn(MT_TELEPORTMAN, ONFLOORZ, x, y);
    marker->angle = angle;
    return marker;
  }
  mobj_t* Ship() {
    mobj_t* ship = Player(600 * U);
    players[0].viewheight = 41 * U;
    return ship;
  }
};

using teleporter_t = bool (*)(line_t*, int32_t, mobj_t*);
bool ToLine(line_t* line, int32_t side, mobj_t* thing) { return P_LineToLineTeleport(line, side, thing, false); }

TEST_F(Teleports, RefusalsLeaveTheThingWhereItWas) {
  struct Case {
    const char* what;
    teleporter_t teleport;
    int32_t side;
    uint32_t flags, flags2;
    bool marker;
  } cases[] = {
      {"a missile to a marker", P_TeleportToMarker, 0, MF_MISSILE, 0, true},
      {"a missile silently", P_SilentTeleportToMarker, 0, MF_MISSILE, 0, true},
      {"a missile to a line", ToLine, 0, MF_MISSILE, 0, true},
      {"the back side to a marker", P_TeleportToMarker, 1, 0, 0, true},
      {"the back side silently", P_SilentTeleportToMarker, 1, 0, 0, true},
      {"the back side to a line", ToLine, 1, 0, 0, true},
      {"no teleport to a marker", P_TeleportToMarker, 0, 0, MF2_EX_NOTELEPORT, true},
      {"no marker", P_TeleportToMarker, 0, 0, 0, false},
      {"no marker, silently", P_SilentTeleportToMarker, 0, 0, 0, false},
  };
  Lines[6].BackSector = &Sectors[1];
  Lines[6].Tag = 1;
  for (const Case& c : cases) {
    mobj_t* marker = c.marker ? Marker(384 * U, 128 * U) : nullptr;
    mobj_t* ship = Ship();
    ship->flags |= c.flags;
    ship->flags2_ex |= c.flags2;
    ship->momx = 3 * U;
    EXPECT_FALSE(c.teleport(Line(39), c.side, ship)) << c.what;
    EXPECT_EQ(ship->x, 600 * U) << c.what;
    EXPECT_EQ(ship->momx, 3 * U) << c.what;
    EXPECT_TRUE(OfType(MT_TFOG).empty()) << c.what;
    A_RemoveSelf(ship, nullptr, nullptr);
    if (marker) A_RemoveSelf(marker, nullptr, nullptr);
  }
  // The move itself refused: a monster meets a shootable object on the marker.
  Marker(384 * U, 100 * U);
  Target(384 * U, 16 * U, 0, MF_SHOOTABLE | MF_SOLID);
  mobj_t* imp = Imp();
  EXPECT_FALSE(P_TeleportToMarker(Line(39), 0, imp));
  EXPECT_FALSE(P_SilentTeleportToMarker(Line(39), 0, imp));
  EXPECT_EQ(imp->x, 600 * U);
}

TEST_F(Teleports, ToTheFirstMarkerOfTheFirstTaggedSectorHoldingOne) {
  Sectors[2].Tag = 1;
  Marker(700 * U, 100 * U);  // first in the ring, but in the later sector
  Marker(300 * U, 200 * U, ANG90);
  Marker(450 * U, 50 * U);
  mobj_t* ship = Ship();
  ship->z = 20 * U;
  ship->momx = ship->momy = ship->momz = 5 * U;
  players[0].look = 300;
  ASSERT_TRUE(P_TeleportToMarker(Line(39), 0, ship));
  EXPECT_EQ(ship->x, 300 * U);
  EXPECT_EQ(ship->y, 200 * U);
  EXPECT_EQ(ship->angle, ANG90);
  EXPECT_EQ(ship->momx | ship->momy | ship->momz, 0);
  EXPECT_EQ(ship->z, 20 * U);  // the next z move fits it
  EXPECT_EQ(ship->reactiontime, 18);
  EXPECT_EQ(players[0].teleportzoom, 983040);
  EXPECT_EQ(players[0].viewz, 61 * U);
  EXPECT_EQ(players[0].look, 0);
  const std::vector<mobj_t*> fogs = OfType(MT_TFOG);
  ASSERT_EQ(fogs.size(), 2u);
  EXPECT_EQ(fogs[0]->x, 600 * U);
  EXPECT_EQ(fogs[0]->y, 100 * U);
  EXPECT_EQ(fogs[0]->z, 20 * U);
  EXPECT_EQ(fogs[1]->x, 300 * U + 20 * FineCosineTable[ANG90 >> ANGLETOFINESHIFT]);
  EXPECT_EQ(fogs[1]->y, 200 * U + 20 * FineSineTable[ANG90 >> ANGLETOFINESHIFT]);
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{SOUND_TELEPT, SOUND_TELEPT}));
}

TEST_F(Teleports, AMonsterKeepsItsPlaceInTime) {
  Marker(384 * U, 128 * U);
  mobj_t* imp = Imp();
  const int32_t reaction = imp->reactiontime;
  ASSERT_TRUE(P_TeleportToMarker(Line(39), 0, imp));
  EXPECT_EQ(imp->reactiontime, reaction);
}

TEST_F(Teleports, SilentlyTheMomentumTurnsWithTheLineAndTheHeightAboveTheFloorStays) {
  // Line 5 points north, which reads as 0x3FFFFFFF; with the marker one step
  // short of east the turn is a half turn.
  Marker(384 * U, 128 * U, 0xFFFFFFFFu);
  mobj_t* ship = Ship();
  ship->z = 10 * U;
  ship->angle = 0x10000000;
  ship->momx = -8 * U;
  ship->momy = 0;
  players[0].deltaviewheight = 3 * U;
  ASSERT_TRUE(P_SilentTeleportToMarker(Line(207), 0, ship));
  EXPECT_EQ(ship->x, 384 * U);
  EXPECT_EQ(ship->angle, 0x90000000u);
  EXPECT_EQ(ship->momx, 524280);
  EXPECT_EQ(ship->momy, 200);
  EXPECT_EQ(ship->z, 42 * U);
  EXPECT_EQ(players[0].deltaviewheight, 3 * U);
  EXPECT_TRUE(OfType(MT_TFOG).empty());
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(Teleports, LineToLineKeepsThePlaceAlongTheLine) {
  // Source: room 0's south wall, (256, 0) to (0, 0). Exit: room 2's south
  // wall, (768, 0) to (512, 0), given room 1 behind it; room 1's north wall
  // is tagged too but has no back sector.
  Lines[3].Tag = 1;
  Lines[6].Tag = 1;
  Lines[6].BackSector = &Sectors[1];
  line_t* source = &Lines[0];
  source->Tag = 1;
  struct Case {
    bool reverse;
    fixed_t x;
    angle_t angle;
  } cases[] = {{false, 576 * U, 0x80000000u}, {true, 704 * U, 0}};
  for (const Case& c : cases) {
    mobj_t* imp = Spawn(MT_TROOP, ONFLOORZ, 192 * U, 128 * U);
    imp->z = 6 * U;
    imp->momx = 8 * U;
    ASSERT_TRUE(P_LineToLineTeleport(source, 0, imp, c.reverse)) << c.reverse;
    EXPECT_EQ(imp->x, c.x) << c.reverse;
    EXPECT_GE(imp->y, 0) << c.reverse;
    EXPECT_LE(imp->y, 11) << c.reverse;
    EXPECT_EQ(P_PointOnLineSide(imp->x, imp->y, Lines[6]), c.reverse ? 1 : 0) << c.reverse;
    EXPECT_EQ(imp->angle, c.angle) << c.reverse;
    EXPECT_EQ(imp->z, 38 * U) << c.reverse;  // above room 1's floor, the step-down side
    EXPECT_NEAR(imp->momx, c.reverse ? 8 * U : -8 * U, 8) << c.reverse;
    A_RemoveSelf(imp, nullptr, nullptr);
  }
}

TEST_F(Teleports, LineToLineWithoutAnotherTwoSidedLineOfTheTag) {
  Lines[3].Tag = 1;
  Lines[0].Tag = 1;
  mobj_t* imp = Spawn(MT_TROOP, ONFLOORZ, 192 * U, 128 * U);
  EXPECT_FALSE(P_LineToLineTeleport(&Lines[0], 0, imp, false));
  EXPECT_EQ(imp->x, 192 * U);
}

TEST_F(Teleports, LinesSendMonstersOnlyWhereTheTableSays) {
  Marker(384 * U, 128 * U);
  mobj_t* ship = Ship();
  Line(125);
  P_CrossSpecialLine(5, 0, ship);
  EXPECT_EQ(ship->x, 600 * U);
  mobj_t* imp = Imp();
  P_CrossSpecialLine(5, 0, imp);
  EXPECT_EQ(imp->x, 384 * U);
  EXPECT_EQ(Lines[5].Special, 0);
  // Used: the silent switch teleport of monsters and players.
  Line(210);
  EXPECT_TRUE(P_UseSpecialLine(ship, &Lines[5], 0));
  EXPECT_EQ(ship->x, 384 * U);
}

}  // namespace

namespace {

// The marker stands on a slab: the thing takes the marker's floor and
// ceiling and keeps its height above the floor it left.
class SlabTeleport : public TMobjTest {
 protected:
  TMapBuilder Map() override { return SlabMap(); }
};

TEST_F(SlabTeleport, AMarkerOnASlabLiftsTheThingOntoIt) {
  P_Setup3dFloors();
  mobj_t* marker = Spawn(MT_TELEPORTMAN, 100 * U, 200 * U, 200 * U);
  marker->floorz = 96 * U;
  marker->ceilingz = 256 * U;
  mobj_t* thing = Spawn(NewType(), 0, 50 * U, 50 * U);
  thing->z = 10 * U;
  line_t line{};
  line.Tag = 5;
  ASSERT_TRUE(P_TeleportToMarker(&line, 0, thing));
  EXPECT_EQ(thing->floorz, 96 * U);
  EXPECT_EQ(thing->ceilingz, 256 * U);
  EXPECT_EQ(thing->z, 106 * U);
}

}  // namespace
