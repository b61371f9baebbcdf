// The sector functions and classes of PS_GAME: objects, heights with the
// things re-checked, flats, light, bits, the sector's actors and lines,
// slopes and sounds, and the defaults out of range.
#include <gtest/gtest.h>

#include <string>

#include "Base/c_print.h"
#include "levelapi_fixture.h"
#include "world/p_maprecords.h"
#include "world/p_slopes.h"

namespace {

using SectorApi = LevelApiTest;

// A sector object cast to LongWord is the sector's index plus one, so sector 0 reads 1. An index
// out of range gives 0x7FFFFFFF, both as the object's value and as its ID.
TEST_F(SectorApi, ObjectsAndChains) {
  // The raised floor marks sector 1, so reading 24 units through the monster's Sector shows that
  // the chain arrives at the right one.
  Sectors[1].FloorHeight = 24 * U;
  ExpectInts({
      {"LongWord(TSector(0))", 1},
      {"LongWord(TSector(1))", 2},
      {"LongWord(TSector(2))", 0x7FFFFFFF},
      {"LongWord(TSector(-1))", 0x7FFFFFFF},
      {"TSector(1).ID", 1},
      {"TSector(2).ID", 0x7FFFFFFF},
      {"Sectors.Count", 2},
      {"GetSectorCount", 2},
      {"LongWord(Sectors[1])", 2},
      {"LongWord(Sectors[2])", 0x7FFFFFFF},
      {"Sectors[1].FloorHeight", 24 * U},
      {"TActor(" + K(monster) + ").Sector.FloorHeight", 24 * U},
      {"GetSectorFloorHeight(GetActorSector(" + K(monster) + "))", 24 * U},
      {"TActor(" + K(monster) + ").Sector.Tag", -1},
      {"Ord(IsValidSector(1))", 1},
      {"Ord(IsValidSector(2))", 0},
  });
}

TEST_F(SectorApi, DefaultsOutOfRange) {
  // Captures what the script prints, so that the test can demand silence from the setters below.
  TCapturePrint print;
  // Heights, counts, specials and bits default to 0, light and linked sectors to 0x7FFFFFFF,
  // gravity to 65536, which is 1.0 in fixed point. Interpolation reads false here, although a real
  // sector with no flags reads true.
  ExpectInts({
      {"GetSectorFloorHeight(-1)", 0},
      {"TSector(2).CeilingHeight", 0},
      {"GetSectorLightLevel(-1)", 0x7FFFFFFF},
      {"TSector(2).LightLevel", 0x7FFFFFFF},
      {"GetSectorGravity(-1)", 65536},
      {"TSector(2).Gravity", 65536},
      {"Ord(GetSectorForcefield(-1))", 0},
      {"Ord(GetSectorInterpolate(2))", 0},
      {"Ord(TSector(2).RippleFloor)", 0},
      {"GetSectorSpecial(2)", 0},
      {"GetSectorMidSector(-1)", 0x7FFFFFFF},
      {"GetSectorSlopeSector(2)", 0x7FFFFFFF},
      {"GetSectorNumLines(-1)", 0},
      {"GetSectorNumActors(2)", 0},
      {"Length(GetSectorActors(-1))", 0},
      {"Length(TSector(2).Lines)", 0},
      {"GetSectorFloorAngle(-1)", 0},
  });
  ExpectStrs({{"GetSectorFloorPicture(-1)", ""}, {"TSector(2).CeilingPicture", ""}});
  // Writes to a sector that does not exist are dropped without a message, and PlaySound on one
  // makes no sound.
  Do("SetSectorFloorHeight(-1, 5); SectorMoveZ(2, 5); SetSectorLightLevel(2, 5); SetSectorGravity(-1, 5);"
     " SetSectorFloorSlope(2, 0, 0, 1, 1, 0, 2, 0, 1, 3); TSector(2).PlaySound('DSPISTOL'); SetSectorTag(-1, 5);");
  EXPECT_EQ(print.Text(), "");
  EXPECT_TRUE(heard.empty());
}

// A level outside 0 to 254 is refused, not clamped: 255, -1 and 300 all leave the old 160.
TEST_F(SectorApi, LightLevelsFrom0To254) {
  const struct {
    std::string statement;
    int16_t light;
  } cases[] = {
      {"SetSectorLightLevel(0, 254)", 254}, {"SetSectorLightLevel(0, 0)", 0},    {"SetSectorLightLevel(0, 255)", 160},
      {"SetSectorLightLevel(0, -1)", 160},  {"TSector(0).LightLevel := 300", 160}, {"TSector(0).LightLevel := 12", 12},
  };
  for (const auto& c : cases) {
    // The level is set back before each case, so a refused value shows as 160 and not as the
    // result of the case before.
    Sectors[0].LightLevel = 160;
    Do(c.statement + ";");
    EXPECT_EQ(Sectors[0].LightLevel, c.light) << c.statement;
  }
  // This relies on the last case of the table, which left 12 in the sector.
  EXPECT_EQ(Int("GetSectorLightLevel(0)"), 12);
}

// The force field is the 1024 bit of Special. Switching it on turns 1 into 1 + 1024 = 1025, and
// switching it off gives back the 1.
TEST_F(SectorApi, SpecialTagAndForceField) {
  Do("SetSectorForcefield(0, true);");
  EXPECT_EQ(Sectors[0].Special, 1025);
  EXPECT_EQ(Int("Ord(GetSectorForcefield(0))"), 1);
  Do("TSector(0).Forcefield := false;");
  EXPECT_EQ(Sectors[0].Special, 1);
  ExpectInts({{"GetSectorSpecial(0)", 1}, {"TSector(0).Special", 1}, {"GetSectorTag(1)", -1}});
  // Sector 1 carries tag -1. The search compares the whole number, so 65535 does not find it,
  // although both have the same low 16 bits.
  EXPECT_EQ(Keys("FindSectorsFromTag(-1)", "TIntegerArray"), "1");
  EXPECT_EQ(Keys("FindSectorsFromTag(65535)", "TIntegerArray"), "");
  // The tag is stored in 16 bits: 70000 - 65536 = 4464.
  Do("SetSectorTag(0, 70000);");
  EXPECT_EQ(Sectors[0].Tag, 4464);
  Do("TSector(1).Tag := 4464;");
  EXPECT_EQ(Keys("FindSectorsFromTag(4464)", "TIntegerArray"), "0 1");
  // With sector 1 retagged, no sector has -1 any longer.
  EXPECT_EQ(Keys("FindSectorsFromTag(-1)", "TIntegerArray"), "");
}

// Each rotation setter marks the flats rotated, and a later 0 keeps the mark.
TEST_F(SectorApi, RotationSettersMarkTheFlatsRotated) {
  const struct {
    const char* setter;
    fixed_t sector_t::*field;
  } setters[] = {
      {"SetSectorFloorAngleX", &sector_t::FloorAngleX},   {"SetSectorFloorAngleY", &sector_t::FloorAngleY},
      {"SetSectorCeilingAngleX", &sector_t::CeilingAngleX}, {"SetSectorCeilingAngleY", &sector_t::CeilingAngleY},
  };
  for (const auto& s : setters) {
    // The flags are cleared for each setter, so the 512 found afterwards comes from this setter
    // alone.
    Sectors[0].flags = 0;
    Do(std::string(s.setter) + "(0, 5 * FRACUNIT);");
    EXPECT_EQ(Sectors[0].*s.field, 5 * U) << s.setter;
    Do(std::string(s.setter) + "(0, 0);");
    EXPECT_EQ(Sectors[0].*s.field, 0) << s.setter;
    EXPECT_EQ(Sectors[0].flags, 512u) << s.setter;
  }
  // The angle setters follow the same rule as the setters of the rotation's centre: turning the
  // flat and then setting 0 keeps the bit.
  for (const char* setter : {"SetSectorFloorAngle", "SetSectorCeilingAngle"}) {
    Sectors[1].flags = 0;
    Do(std::string(setter) + "(1, ANG90); " + setter + "(1, 0);");
    EXPECT_EQ(Sectors[1].flags, 512u) << setter;
  }
  Sectors[1].flags = 0;
  // The properties behave as the functions do. ANG45 is stored as 0x20000000, and the plain 3
  // shows that the centre is kept in raw fixed point.
  Do("TSector(1).CeilingAngle := ANG45; TSector(0).FloorAngleY := 3;");
  EXPECT_EQ(Sectors[1].CeilingAngle, 0x20000000u);
  EXPECT_EQ(Sectors[1].flags, 512u);
  ExpectInts({{"LongWord(GetSectorCeilingAngle(1))", 0x20000000}, {"TSector(0).FloorAngleY", 3}});
}

// Offsets only shift a flat, so unlike the rotation setters they leave the flags at 0. Gravity is
// stored as given, even negative, and for the one sector only.
TEST_F(SectorApi, OffsetsAndGravity) {
  Do("SetSectorFloorXOffset(0, 1); SetSectorFloorYOffset(0, 2); TSector(0).CeilingXOffset := 3;"
     " SetSectorCeilingYOffset(0, 4); SetSectorGravity(1, -7);");
  const sector_t& s = Sectors[0];
  EXPECT_EQ(std::vector<fixed_t>({s.FloorXOffset, s.FloorYOffset, s.CeilingXOffset, s.CeilingYOffset}),
            std::vector<fixed_t>({1, 2, 3, 4}));
  EXPECT_EQ(s.flags, 0u);
  ExpectInts({{"TSector(0).FloorYOffset", 2},
              {"GetSectorCeilingXOffset(0)", 3},
              {"GetSectorGravity(0)", 65536},
              {"TSector(1).Gravity", -7}});
}

// The ripple bits mean on, but the third bit, 4, means interpolation off. A sector with no flags
// therefore reads as interpolated.
TEST_F(SectorApi, RippleAndInterpolationBits) {
  EXPECT_EQ(Int("Ord(GetSectorInterpolate(0))"), 1);
  const struct {
    std::string statement;
    uint32_t flags;
  } cases[] = {
      {"SetSectorRippleFloor(0, true)", 1},          {"SetSectorRippleCeiling(0, true)", 2},
      {"SetSectorInterpolate(0, false)", 4},         {"TSector(0).RippleFloor := true", 1},
      {"TSector(0).Interpolate := false", 4},
  };
  for (const auto& c : cases) {
    Sectors[0].flags = 0;
    Do(c.statement + ";");
    EXPECT_EQ(Sectors[0].flags, c.flags) << c.statement;
  }
  // The last case of the table left bit 4 set, which reads as not interpolated.
  EXPECT_EQ(Int("Ord(GetSectorInterpolate(0))"), 0);
  // 7 is 1 + 2 + 4, all three bits. Both ripples off and interpolation on must each clear one of
  // them and end at 0.
  Sectors[0].flags = 7;
  Do("SetSectorRippleFloor(0, false); TSector(0).RippleCeiling := false; SetSectorInterpolate(0, true);");
  EXPECT_EQ(Sectors[0].flags, 0u);
  // Both ripples are on and bit 4 is clear, so all three reads give true.
  Sectors[0].flags = 3;
  ExpectInts({{"Ord(GetSectorRippleFloor(0))", 1}, {"Ord(TSector(0).RippleCeiling)", 1}, {"Ord(TSector(0).Interpolate)", 1}});
}

// Without a linked sector the functions and the objects both give 0x7FFFFFFF.
TEST_F(SectorApi, MidAndSlopeSectors) {
  ExpectInts({{"GetSectorMidSector(0)", 0x7FFFFFFF},
              {"LongWord(TSector(0).MidSector)", 0x7FFFFFFF},
              {"GetSectorSlopeSector(1)", 0x7FFFFFFF},
              {"LongWord(TSector(1).SlopeSector)", 0x7FFFFFFF}});
  // The mid sector is kept as an index and the slope sector as a pointer, yet the script sees an
  // index for both: the function gives 1 for the mid sector and its object casts to 1 + 1 = 2.
  Sectors[0].MidSector = 1;
  Sectors[1].MidSector = 2;  // no sector of the level
  Sectors[1].slopesec = &Sectors[0];
  ExpectInts({{"GetSectorMidSector(0)", 1},
              {"LongWord(TSector(0).MidSector)", 2},
              {"TSector(0).MidSector.Tag", -1},
              {"GetSectorMidSector(1)", 0x7FFFFFFF},
              {"GetSectorSlopeSector(1)", 0},
              {"LongWord(TSector(1).SlopeSector)", 1}});
}

// The flats are FLOOR at 0, CEIL at 1 and F_SKY1 at 2. Names match in either case, and an unknown
// or empty name leaves the floor at 0.
TEST_F(SectorApi, FlatsByName) {
  ExpectStrs({{"GetSectorFloorPicture(0)", "FLOOR"},
              {"TSector(1).CeilingPicture", "CEIL"},
              {"SkyPicture", "F_SKY1"}});
  const struct {
    std::string statement;
    int16_t floor;
  } cases[] = {
      {"SetSectorFloorPicture(0, 'f_sky1')", 2},
      {"SetSectorFloorPicture(0, 'NOSUCH')", 0},
      {"SetSectorFloorPicture(0, '')", 0},
      {"TSector(0).FloorPicture := 'CEIL'", 1},
  };
  for (const auto& c : cases) {
    Sectors[0].FloorPicture = 0;
    Do(c.statement + ";");
    EXPECT_EQ(Sectors[0].FloorPicture, c.floor) << c.statement;
  }
  Do("SetSectorCeilingPicture(1, 'FLOOR');");
  EXPECT_EQ(Sectors[1].CeilingPicture, 0);
  // A sky flat number of -1 stands for no flat, so the name comes back empty.
  skyflatnum = -1;
  EXPECT_EQ(Str("SkyPicture"), "");
}

// The re-check after a height change moves what fits and crushes nothing;
// what does not fit stays where it is.
TEST_F(SectorApi, HeightsRecheckTheThings) {
  // The monster stands in sector 1 and must ride up with the floor, with z and floorz both at 16
  // units.
  Do("SetSectorFloorHeight(1, 16 * FRACUNIT);");
  EXPECT_EQ(Sectors[1].FloorHeight, 16 * U);
  EXPECT_EQ(monster->z, 16 * U);
  EXPECT_EQ(monster->floorz, 16 * U);
  // Only 24 - 16 = 8 units are left between floor and ceiling. The ceiling still comes down, and
  // the monster keeps its health and its place.
  Do("TSector(1).CeilingHeight := 24 * FRACUNIT;");
  EXPECT_EQ(Sectors[1].CeilingHeight, 24 * U);
  EXPECT_EQ(monster->health, 100);
  EXPECT_EQ(monster->z, 16 * U);
  // MoveZ shifts floor and ceiling by the same amount. 8 units are 8 * 65536 = 524288, and the
  // ship is carried up with the floor.
  Do("SectorMoveZ(0, 8 * FRACUNIT);");
  EXPECT_EQ(Sectors[0].FloorHeight, 524288);
  EXPECT_EQ(Sectors[0].CeilingHeight, 128 * U + 524288);
  EXPECT_EQ(ship->z, 8 * U);
  // One unit down takes the floor from 16 to 15 and the ceiling from 24 to 23, so the gap stays at
  // 8.
  Do("TSector(1).MoveZ(-FRACUNIT);");
  EXPECT_EQ(Sectors[1].FloorHeight, 15 * U);
  EXPECT_EQ(Sectors[1].CeilingHeight, 23 * U);
  EXPECT_EQ(monster->health, 100);
}

TEST_F(SectorApi, ActorsAndLines) {
  EXPECT_EQ(Keys("GetSectorActors(1)"), Keys("Actors.AllAtSector(1)"));
  // The order is part of the check: the corpse comes before the monster.
  EXPECT_EQ(Keys("TSector(1).Actors"), K(corpse) + " " + K(monster));
  ExpectInts({{"GetSectorNumActors(0)", 2},
              {"Length(GetSectorActors(0))", 2},
              {"TSector(1).NumActors", 2},
              {"GetSectorNumLines(0)", Sectors[0].linecount},
              {"TSector(1).NumLines", Sectors[1].linecount}});
  std::string lines;
  // The sector holds pointers into Lines. Subtracting the start of the array gives the indexes
  // that the script returns, in the sector's own order.
  for (int32_t i = 0; i < Sectors[1].linecount; i++)
    lines += (lines.empty() ? "" : " ") + std::to_string(Sectors[1].lines[i] - Lines);
  EXPECT_EQ(Keys("GetSectorLines(1)", "TIntegerArray"), lines);
  EXPECT_EQ(Keys("TSector(1).Lines", "TIntegerArray"), lines);
  EXPECT_EQ(Keys("GetSectorLines(-1)", "TIntegerArray"), "");
}

// A thing list that runs into itself still ends, counted and collected alike.
TEST_F(SectorApi, ALoopedThingListEnds) {
  mobj_t* first = static_cast<mobj_t*>(Sectors[1].thinglist);
  mobj_t* last = first;
  while (last->sectornext) last = last->sectornext;
  // The tail now points back at the head, so a walk that waits for a null link would not end.
  last->sectornext = first;
  const int64_t count = Int("GetSectorNumActors(1)");
  const int64_t length = Int("Length(GetSectorActors(1))");
  // The list is mended before the checks, so nothing after this point walks the loop.
  last->sectornext = nullptr;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(length, 2);
}

// The three points given to a setter define a plane. A level plane becomes an ordinary height with
// no slope flag, and a tilted one sets the flag.
TEST_F(SectorApi, Slopes) {
  Do("SetSectorFloorSlope(0, 0, 0, 24 * FRACUNIT, 256 * FRACUNIT, 0, 24 * FRACUNIT, 0, 256 * FRACUNIT, 24 * FRACUNIT);");
  EXPECT_EQ(Sectors[0].FloorHeight, 24 * U);
  EXPECT_EQ(Sectors[0].flags & SECF_SLOPEDFLOOR, 0u);
  // The height rises only along y, 64 units over 256, so z = y / 4. At (128, 128) that is 32, and
  // at (200, 0) it is 0. The plane is computed, so a sixteenth of a unit either way is accepted.
  Do("TSector(0).SetFloorSlope(0, 0, 0, 256 * FRACUNIT, 0, 0, 0, 256 * FRACUNIT, 64 * FRACUNIT);");
  EXPECT_NE(Sectors[0].flags & SECF_SLOPEDFLOOR, 0u);
  EXPECT_NEAR(P_FloorHeight(&Sectors[0], 128 * U, 128 * U), 32 * U, U / 16);
  EXPECT_NEAR(P_FloorHeight(&Sectors[0], 200 * U, 0), 0, U / 16);
  // All three points lie at 96, so the ceiling is simply set to 96. In the next call the third
  // point lies at 128, which tilts it.
  Do("SetSectorCeilingSlope(1, 256 * FRACUNIT, 0, 96 * FRACUNIT, 512 * FRACUNIT, 0, 96 * FRACUNIT,"
     " 256 * FRACUNIT, 256 * FRACUNIT, 96 * FRACUNIT);");
  EXPECT_EQ(Sectors[1].CeilingHeight, 96 * U);
  Do("TSector(1).SetCeilingSlope(256 * FRACUNIT, 0, 96 * FRACUNIT, 512 * FRACUNIT, 0, 96 * FRACUNIT,"
     " 256 * FRACUNIT, 256 * FRACUNIT, 128 * FRACUNIT);");
  EXPECT_NE(Sectors[1].flags & SECF_SLOPEDCEILING, 0u);
}

// The sound must come from the sector's own soundorg. Case and the blanks around the name do not
// matter.
TEST_F(SectorApi, SoundsFromTheSectorsOrigin) {
  const int32_t pistol = S_GetSoundNumForName("DSPISTOL");
  Do("SectorPlaySound(0, 'dspistol'); TSector(1).PlaySound(' DSPISTOL ');");
  EXPECT_EQ(heard, (std::vector<heard_t>{{&Sectors[0].soundorg, pistol}, {&Sectors[1].soundorg, pistol}}));
  heard.clear();
  // An empty name, a name that matches no sound and a sector out of range all play nothing.
  Do("SectorPlaySound(0, ''); SectorPlaySound(1, 'DS'); SectorPlaySound(2, 'DSPISTOL'); TSector(-1).PlaySound('DSPISTOL');");
  EXPECT_TRUE(heard.empty());
}

}  // namespace
