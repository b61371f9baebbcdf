// Scrollers, friction and pushers made from control lines at level start.
#include <gtest/gtest.h>

#include <cstring>

#include "line_fixture.h"
#include "world/info_enums.h"
#include "world/p_scroll.h"
#include "world/p_scrollsave.h"
#include "world/p_worldhash.h"

namespace {

class Scrollers : public TLineTest {
 protected:
  // Line 3 (room 1's south wall, room 1 in front) as a control line of the
  // special, tagged 1, running (dx, dy) units.
  line_t* Control(int16_t special, int32_t dx = 64, int32_t dy = 0, int32_t line = 3) {
    // The line is changed in place and its vertices are left alone, so only dx and dy carry the
    // new length. A line keeps its special until a later call overwrites it, which matters when
    // one test uses several control lines.
    line_t* control = &Lines[line];
    control->Special = special;
    control->Tag = 1;
    control->dx = dx * U;
    control->dy = dy * U;
    return control;
  }
  static void Spawn3() {
    P_SpawnScrollers();
    P_SpawnFriction();
    P_SpawnPushers();
  }
  // One tic of every thinker that is not a map object, in ring order.
  static void Tic(int32_t tics = 1) {
    // Map objects are skipped so that their momentum stays as the scrollers and pushers left it
    // and their position does not drift. The tests can then compare momx with exact numbers.
    for (int32_t i = 0; i < tics; i++)
      for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
        if (t->function != P_MobjThinker && t->function) t->function(t);
  }
  // The result is a copy of the pointers in ring order, so callers can remove thinkers while
  // walking it without disturbing the walk.
  static std::vector<thinker_t*> Made(thinkfunc_t function) {
    std::vector<thinker_t*> made;
    for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
      if (t->function == function) made.push_back(t);
    return made;
  }
  // A ship in room 1 at x, z above its floor.
  mobj_t* ShipAt(fixed_t x, fixed_t above = 0) {
    mobj_t* ship = Player(x);
    ship->z = Sectors[1].FloorHeight + above;
    return ship;
  }
};

// The 64-unit line gives 2 units a tic, a thirty-second of its length, and the texture offset runs
// against the line's direction. Carried things gain 3/32 of that speed as momentum: 131072 * 3 /
// 32 = 12288. Special 253 does both to the floor.
TEST_F(Scrollers, PlaneScrollersAndCarriersMoveByTheControlLine) {
  struct Case {
    int16_t special;
    fixed_t ceilingx, floorx, carried;
  } cases[] = {
      {250, -2 * U, 0, 0},
      {251, 0, -2 * U, 0},
      {252, 0, 0, 12288},
      {253, 0, -2 * U, 12288},
  };
  for (const Case& c : cases) {
    Sectors[1].CeilingXOffset = Sectors[1].FloorXOffset = 0;
    Control(c.special);
    mobj_t* box = Target(384 * U, 16 * U, 32 * U, MF_SOLID);
    P_SpawnScrollers();
    Tic();
    EXPECT_EQ(Sectors[1].CeilingXOffset, c.ceilingx) << c.special;
    EXPECT_EQ(Sectors[1].FloorXOffset, c.floorx) << c.special;
    EXPECT_EQ(Sectors[1].CeilingYOffset | Sectors[1].FloorYOffset, 0) << c.special;
    EXPECT_EQ(box->momx, c.carried) << c.special;
    // A scroller left in the ring would go on adding its speed in the next case, so the thinkers
    // and the box are removed before the table moves on.
    for (thinker_t* t : Made(T_Scroll)) P_RemoveThinker(t);
    A_RemoveSelf(box, nullptr, nullptr);
  }
}

// Being carried needs contact with the floor or a place under the height sector's floor. Room 1's
// floor is at 32 and the water at 64, so 8 units up means z 40, under water, while 40 units up
// means z 72, above it. No gravity or no clipping rules it out even on the floor.
TEST_F(Scrollers, CarryingSparesWhatFloatsAboveTheWaterAndWhatPassesThroughWalls) {
  struct Case {
    const char* what;
    fixed_t above;
    uint32_t flags;
    int32_t watersector;  // height sector, -1 none
    bool carried;
  } cases[] = {
      {"on the floor", 0, 0, -1, true},
      {"above the floor", 8 * U, 0, -1, false},
      {"floating on the floor", 0, MF_NOGRAVITY, -1, false},
      {"passing through walls", 0, MF_NOCLIP, -1, false},
      {"above the floor, under water", 8 * U, 0, 0, true},
      {"above the floor and the water", 40 * U, 0, 0, false},
  };
  Control(252);
  P_SpawnScrollers();
  Sectors[0].FloorHeight = 64 * U;
  for (const Case& c : cases) {
    // The one scroller made before the loop serves all the cases, because the height sector is
    // looked up while the tic runs and not when the scroller is made.
    Sectors[1].heightsec = c.watersector;
    mobj_t* box = Target(384 * U, 16 * U, 32 * U + c.above, c.flags | MF_SOLID);
    Tic();
    EXPECT_EQ(box->momx, c.carried ? 12288 : 0) << c.what;
    A_RemoveSelf(box, nullptr, nullptr);
  }
}

// Special 255 takes its speed from the side's own offsets, with x reversed, and fixes it at level
// start. From 5 the offset goes to 0 and then -5, and the row from 3 to 6 and then 9. A speed read
// again each tic would stop at 0 in x and reach 12 in the row.
TEST_F(Scrollers, WallScrollers) {
  side_t& own = Sides[Lines[3].sidenum[0]];
  own.TextureOffset = 5 * U;
  own.RowOffset = 3 * U;
  Control(255);
  P_SpawnScrollers();
  Tic(2);
  EXPECT_EQ(own.TextureOffset, -5 * U);
  EXPECT_EQ(own.RowOffset, 9 * U);

  // 254 scrolls the other lines of its tag, by its speed along them.
  for (thinker_t* t : Made(T_Scroll)) P_RemoveThinker(t);
  own.TextureOffset = own.RowOffset = 0;
  Control(254);
  Lines[4].Tag = 1;  // room 1's north wall, 256 units along x
  Lines[7].Tag = 1;  // room 2's north wall
  P_SpawnScrollers();
  ASSERT_EQ(Made(T_Scroll).size(), 2u);
  Tic();
  // Splitting the speed along the line's direction rounds, hence the tolerance of 4 out of 65536
  // parts of a unit.
  EXPECT_NEAR(Sides[Lines[4].sidenum[0]].TextureOffset, -2 * U, 4);
  EXPECT_EQ(Sides[Lines[4].sidenum[0]].RowOffset, 0);
  EXPECT_EQ(own.TextureOffset, 0);
}

// The speed is scaled by how far the control sector's height changed: 2 units times 16 gives 32.
// With 245 that is a single shift, so the last tic adds nothing. With 214 the change is added to a
// lasting speed, so the still tic afterwards moves another 32.
TEST_F(Scrollers, DisplacementAndAcceleration) {
  struct Case {
    int16_t special;
    fixed_t still, moved, after;  // offset after a still tic, a tic moving 16 units, a still tic
  } cases[] = {
      {245, 0, -32 * U, -32 * U},
      {214, 0, -32 * U, -64 * U},
  };
  for (const Case& c : cases) {
    Sectors[1].CeilingXOffset = 0;
    // The floor has to be reset before the spawn, since the thinker compares against the height it
    // started with. Reset afterwards, the second case would see a drop of 16 units in its still
    // tic.
    Sectors[0].FloorHeight = 0;
    Control(c.special, 64, 0, 0);  // room 0's south wall: room 0 is the control
    P_SpawnScrollers();
    Tic();
    EXPECT_EQ(Sectors[1].CeilingXOffset, c.still) << c.special;
    Sectors[0].FloorHeight = 16 * U;
    Tic();
    EXPECT_EQ(Sectors[1].CeilingXOffset, c.moved) << c.special;
    Tic();
    EXPECT_EQ(Sectors[1].CeilingXOffset, c.after) << c.special;
    for (thinker_t* t : Made(T_Scroll)) P_RemoveThinker(t);
    Lines[0].Special = 0;
  }
}

// Friction grows steadily with the length: from 50 to 100 units it rises by 0xC00, from 0xDBFF to
// 0xE7FF. The movement factor does not follow it in step: it is 255 at 100 units, 1848 at 110 and
// back to 7 at 202, and it never drops below 1 in the table.
TEST_F(Scrollers, FrictionFromTheLineLength) {
  struct Case {
    int32_t length;
    fixed_t friction;
    int32_t movefactor;
  } cases[] = {
      {100, 0xE7FF, 255}, {50, 0xDBFF, 15}, {110, 0xEA66, 1848},
      // Too short or too long: the factor would turn the thrust backward.
      {47, 0xDB47, 1},   {46, 0xDB0A, 1},  {202, 0x1007A, 7},  {203, 0x100B7, 1},  {300, 0x117FF, 1},
  };
  for (const Case& c : cases) {
    Control(223, c.length);
    P_SpawnFriction();
    const std::vector<thinker_t*> made = Made(T_Friction);
    ASSERT_EQ(made.size(), 1u) << c.length;
    const auto* f = reinterpret_cast<const friction_t*>(made[0]);
    EXPECT_EQ(f->friction, c.friction) << c.length;
    EXPECT_EQ(f->movefactor, c.movefactor) << c.length;
    EXPECT_EQ(f->affectee, 1);
    // Without the removal the next case would find two friction thinkers and fail its count.
    P_RemoveThinker(made[0]);
  }
}

// The lower friction wins. The line's 0xE7FF replaces both 0xE800 and 0xF000 but leaves a ship
// that already has 0xD000 as it is. Friction and movement factor change together or not at all.
TEST_F(Scrollers, FrictionTakesHoldOfShipsOnTheFloor) {
  struct Case {
    const char* what;
    bool sectorbit, player;
    fixed_t above;
    uint32_t flags;
    fixed_t before;
    bool takes;
  } cases[] = {
      {"a ship on the floor", true, true, 0, 0, 0xE800, true},
      {"without the sector bit", false, true, 0, 0, 0xE800, false},
      {"not a player", true, false, 0, 0, 0xE800, false},
      {"above the floor", true, true, 4 * U, 0, 0xE800, false},
      {"passing through walls", true, true, 0, MF_NOCLIP, 0xE800, false},
      {"floating", true, true, 0, MF_NOGRAVITY, 0xE800, false},
      {"on slicker ice already", true, true, 0, 0, 0xF000, true},
      {"in thicker mud already", true, true, 0, 0, 0xD000, false},
  };
  Control(223, 100);
  P_SpawnFriction();
  for (const Case& c : cases) {
    Sectors[1].Special = c.sectorbit ? SECTOR_FRICTION : 0;
    mobj_t* ship = ShipAt(384 * U, c.above);
    if (!c.player) ship->player = nullptr;
    ship->flags |= c.flags;
    ship->friction = c.before;
    ship->movefactor = 2048;
    Tic();
    EXPECT_EQ(ship->friction, c.takes ? 0xE7FF : c.before) << c.what;
    EXPECT_EQ(ship->movefactor, c.takes ? 255 : 2048) << c.what;
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

// The push fades with distance: at 64 units it is 8192, an eighth of a unit, and at 128 units it
// is zero. Source and ship share the same y, so the few parts in momy, and the 8191, are rounding
// in the direction.
TEST_F(Scrollers, PointSourcesPushAndPullShipsInSight) {
  struct Case {
    const char* what;
    int32_t source;
    fixed_t x;
    bool sectorbit, blind;
    fixed_t momx, momy;
  } cases[] = {
      {"pushed from 64 units west", MT_PUSH, 364 * U, true, false, 8191, -4},
      {"pulled from 64 units west", MT_PULL, 364 * U, true, false, -8192, 3},
      {"128 units away", MT_PUSH, 428 * U, true, false, 0, 0},
      {"without the sector bit", MT_PUSH, 364 * U, false, false, 0, 0},
      {"behind a wall", MT_PUSH, 364 * U, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    // The source has to stand in the tagged sector before the pushers are spawned, or no point
    // pusher is made and the count below fails.
    mobj_t* source = Spawn(c.source, ONFLOORZ, 300 * U, 128 * U);
    Control(226);
    P_SpawnPushers();
    ASSERT_EQ(Made(T_Pusher).size(), 1u) << c.what;
    Sectors[1].Special = c.sectorbit ? SECTOR_PUSH : 0;
    mobj_t* ship = Player(c.x);
    P_TeleportMobjTo(ship, c.x, 128 * U);
    ship->z = 32 * U;
    // Blind: the ship sits in a sealed pocket of room 2 seen through no opening.
    if (c.blind) {
      P_TeleportMobjTo(ship, 540 * U, 128 * U);
      P_TeleportMobjTo(source, 476 * U, 128 * U);
      // The pusher holds its own copy of the source's position, so moving the source alone would
      // leave the origin at 300. The new pair is again 64 units apart, which leaves the blocked
      // sight as the reason for no push.
      reinterpret_cast<pusher_t*>(Made(T_Pusher)[0])->x = 476 * U;
      Sectors[2].CeilingHeight = 0;
    }
    Tic();
    EXPECT_EQ(ship->momx, c.momx) << c.what;
    EXPECT_EQ(ship->momy, c.momy) << c.what;
    Sectors[2].CeilingHeight = 128 * U;
    for (thinker_t* t : Made(T_Pusher)) P_RemoveThinker(t);
    A_RemoveSelf(ship, nullptr, nullptr);
    A_RemoveSelf(source, nullptr, nullptr);
  }
}

// The 64-unit line gives a full push of 32768. Wind is full in the air, half on the floor or when
// just the eyes are above the water, and nothing under water. Current is full on the floor or
// under water and nothing elsewhere. With the water at 64, a ship 8 units up is at z 40 and one 40
// units up at z 72.
TEST_F(Scrollers, WindAndCurrentPushByHeight) {
  struct Case {
    const char* what;
    int16_t special;
    int32_t heightsec;
    fixed_t above;   // over room 1's floor (32)
    fixed_t viewz;
    fixed_t momx;
  } cases[] = {
      {"wind above the floor", 224, -1, 8 * U, 0, 32768},
      {"wind on the floor", 224, -1, 0, 0, 16384},
      {"current on the floor", 225, -1, 0, 0, 32768},
      {"current above the floor", 225, -1, 8 * U, 0, 0},
      {"wind above the water", 224, 0, 40 * U, 0, 32768},
      {"wind, eyes above the water", 224, 0, 8 * U, 100 * U, 16384},
      {"wind, under water", 224, 0, 8 * U, 50 * U, 0},
      {"current under water", 225, 0, 8 * U, 0, 32768},
      {"current above the water", 225, 0, 40 * U, 0, 0},
  };
  Sectors[0].FloorHeight = 64 * U;
  Sectors[1].Special = SECTOR_PUSH;
  for (const Case& c : cases) {
    Control(c.special);
    P_SpawnPushers();
    Sectors[1].heightsec = c.heightsec;
    mobj_t* ship = ShipAt(384 * U, c.above);
    ship->floorz = 32 * U;
    players[0].viewz = c.viewz;
    Tic();
    EXPECT_EQ(ship->momx, c.momx) << c.what;
    EXPECT_EQ(ship->momy, 0) << c.what;
    for (thinker_t* t : Made(T_Pusher)) P_RemoveThinker(t);
    A_RemoveSelf(ship, nullptr, nullptr);
  }
}

TEST_F(Scrollers, TheSpawnersRunInOrderAndMakeOneThinkerPerTaggedSector) {
  Sectors[2].Tag = 1;
  Control(223, 100, 0, 0);
  Control(250, 64, 0, 3);
  Control(224, 64, 0, 6);
  Spawn3();
  std::vector<thinkfunc_t> kinds;
  for (thinker_t* t = ThinkerRing.next; t != &ThinkerRing; t = t->next)
    if (t->function != P_MobjThinker) kinds.push_back(t->function);
  EXPECT_EQ(kinds, (std::vector<thinkfunc_t>{T_Scroll, T_Scroll, T_Friction, T_Friction, T_Pusher, T_Pusher}));
  // A point pusher needs a source in the tagged sector.
  Control(226, 64, 0, 7);
  P_SpawnPushers();
  EXPECT_EQ(Made(T_Pusher).size(), 4u);
  EXPECT_EQ(P_GetPushThing(1), nullptr);
  mobj_t* pull = Spawn(MT_PULL, ONFLOORZ, 400 * U, 128 * U);
  EXPECT_EQ(P_GetPushThing(1), pull);
  EXPECT_EQ(P_GetPushThing(-1), nullptr);
  EXPECT_EQ(P_GetPushThing(NumSectors), nullptr);
}

TEST_F(Scrollers, SavegameRecordsKeepEveryFieldAtItsOffset) {
  uint8_t bytes[SCROLL_RECORD_SIZE];
  scroll_t scroll{};
  scroll = {{}, 1, -2, 3, 1, 5, 6, 7, 1, sc_side};
  P_WriteScrollRecord(scroll, bytes);
  // The fields start at byte 12 as 32-bit little-endian numbers, so -2 becomes FE FF FF FF. The
  // acceleration flag and the type take one byte each at 40 and 41.
  const uint8_t expected[SCROLL_RECORD_SIZE] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,
                                                3, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 1, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
  scroll_t back{};
  ASSERT_TRUE(P_ReadScrollRecord(bytes, back));
  // The comparison starts at dx and runs to the end of the struct, which leaves out the thinker
  // links at its head. It relies on dx being the first field after them.
  EXPECT_EQ(std::memcmp(&back.dx, &scroll.dx, sizeof scroll - sizeof(thinker_t)), 0);
  bytes[24] = 99;  // no such control sector
  EXPECT_FALSE(P_ReadScrollRecord(bytes, back));

  uint8_t fbytes[FRICTION_RECORD_SIZE];
  const friction_t friction{{}, 0xE7FF, 255, 2};
  P_WriteFrictionRecord(friction, fbytes);
  EXPECT_EQ(fbytes[8], 1);
  EXPECT_EQ(fbytes[12] | fbytes[13] << 8, 0xE7FF);
  EXPECT_EQ(fbytes[16], 255);
  EXPECT_EQ(fbytes[20], 2);
  friction_t fback{};
  ASSERT_TRUE(P_ReadFrictionRecord(fbytes, fback));
  EXPECT_EQ(fback.friction, 0xE7FF);
  EXPECT_EQ(fback.movefactor, 255);
  fbytes[20] = 3;
  EXPECT_FALSE(P_ReadFrictionRecord(fbytes, fback));

  mobj_t* source = Spawn(MT_PUSH, ONFLOORZ, 300 * U, 128 * U);
  uint8_t pbytes[PUSHER_RECORD_SIZE];
  const pusher_t pusher{{}, p_push, source, 64, 0, 64, 64 << 17, 300 * U, 128 * U, 1};
  P_WritePusherRecord(pusher, pbytes);
  EXPECT_EQ(pbytes[12], p_push);
  EXPECT_EQ(pbytes[16] | pbytes[17] | pbytes[18] | pbytes[19], 0);  // the source is not written
  EXPECT_EQ(pbytes[44], 1);
  pusher_t pback{};
  ASSERT_TRUE(P_ReadPusherRecord(pbytes, pback));
  // A pointer would mean nothing in a savegame, so reading finds the source again from the
  // affected sector. The source object must therefore exist before the pusher record is read.
  EXPECT_EQ(pback.source, source);
  EXPECT_EQ(pback.radius, 64 << 17);
  EXPECT_EQ(pback.x, 300 * U);
  pbytes[44] = 7;
  EXPECT_FALSE(P_ReadPusherRecord(pbytes, pback));
}

TEST_F(Scrollers, TheWorldHashSeesTheirFields) {
  Control(252);
  Control(223, 100, 0, 0);
  Spawn3();
  const std::string before = P_WorldHash();
  reinterpret_cast<scroll_t*>(Made(T_Scroll)[0])->vdx = 1;
  const std::string scrolled = P_WorldHash();
  EXPECT_NE(scrolled, before);
  reinterpret_cast<friction_t*>(Made(T_Friction)[0])->movefactor = 1;
  // Compared with the hash taken after the scroller change, so that only the friction field can
  // account for the difference.
  EXPECT_NE(P_WorldHash(), scrolled);
}

}  // namespace
