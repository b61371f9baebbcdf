// The room allowed above ceilings and below floors: skies for objects that
// fly through them, sloped planes for players, none at a 3D floor.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/m_fixed.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

constexpr fixed_t U = FRACUNIT;
// Any number but the 1 used for plain pictures would do; SetUp makes it the sky through
// skyflatnum.
constexpr int16_t SKY = 5;

// Sector 0 is the one asked about, and sector 1 serves as the control sector of its slab.
class Allowance : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(sectors, 0, sizeof(sectors));
    // 0 is a valid sector number, so after the memset -1 has to say that there is no slab.
    for (sector_t& s : sectors) s.MidSector = -1;
    // Sector 1 is a slab from 40 to 60 units.
    sectors[1].FloorHeight = 40 * U;
    sectors[1].CeilingHeight = 60 * U;
    Sectors = sectors;
    NumSectors = 2;
    skyflatnum = SKY;
  }
  // Sectors points into this fixture, so the level arrays must be let go before it is destroyed.
  void TearDown() override {
    P_ClearLevelArrays();
    skyflatnum = -1;
  }
  sector_t sectors[2];
};

// z is in whole units, the two results in 16.16. The flags and the player count only when object
// is set; otherwise the functions get a null pointer.
struct TAllowanceCase {
  const char* what;
  bool sky, sloped, slab, object, player;
  uint32_t flags, flags3;
  int32_t z;  // units
  fixed_t ceiling, floor;
};

// A sky gives 64 units and a sloped plane gives players 16. A slab takes away the room on the side
// where it lies: at z 39, below its bottom of 40, the ceiling gives 0, and at z 60, its top, the
// floor gives 0. From 40 to 59 both keep their 64 units.
TEST_F(Allowance, SkiesSlopesAndSlabsForEachKindOfObject) {
  const TAllowanceCase cases[] = {
      {"no object, plain sector", false, false, false, false, false, 0, 0, 0, 0, 0},
      {"no object under a sky", true, false, false, false, false, 0, 0, 0, 0, 0},
      {"missile under a sky", true, false, false, true, false, MF_MISSILE, 0, 0, 64 * U, 64 * U},
      {"missile, no sky", false, false, false, true, false, MF_MISSILE, 0, 0, 0, 0},
      {"through-sky object", true, false, false, true, false, 0, MF3_EX_THRUSKY, 0, 64 * U, 64 * U},
      {"through-sky object kept out", true, false, false, true, false, 0, MF3_EX_THRUSKY | MF3_EX_PREVENTTHRYSKY, 0,
       0, 0},
      {"a missile is not kept out", true, false, false, true, false, MF_MISSILE, MF3_EX_PREVENTTHRYSKY, 0, 64 * U,
       64 * U},
      {"monster under a sky", true, false, false, true, false, MF_SOLID, 0, 0, 0, 0},
      {"player at sloped planes", false, true, false, true, true, 0, 0, 0, 16 * U, 16 * U},
      {"monster at sloped planes", false, true, false, true, false, 0, 0, 0, 0, 0},
      {"player missile at a sloped sky", true, true, false, true, true, MF_MISSILE, 0, 0, 64 * U, 64 * U},
      {"slab, no object", true, true, true, false, false, 0, 0, 0, 0, 0},
      {"slab, missile below its bottom", true, false, true, true, false, MF_MISSILE, 0, 39, 0, 64 * U},
      {"slab, missile at its bottom", true, false, true, true, false, MF_MISSILE, 0, 40, 64 * U, 64 * U},
      {"slab, missile below its top", true, false, true, true, false, MF_MISSILE, 0, 59, 64 * U, 64 * U},
      {"slab, missile at its top", true, false, true, true, false, MF_MISSILE, 0, 60, 64 * U, 0},
      {"slab, player above it at sloped planes", false, true, true, true, true, 0, 0, 80, 16 * U, 0},
  };
  player_t player{};
  for (const TAllowanceCase& c : cases) {
    sector_t& s = sectors[0];
    s.CeilingPicture = s.FloorPicture = c.sky ? SKY : 1;
    // 0x20 is the sloped floor and 0x40 the sloped ceiling.
    s.flags = c.sloped ? 0x60 : 0;
    s.MidSector = c.slab ? 1 : -1;
    mobj_t mo{};
    mo.flags = c.flags;
    mo.flags3_ex = c.flags3;
    mo.z = c.z * U;
    mo.player = c.player ? &player : nullptr;
    const mobj_t* object = c.object ? &mo : nullptr;
    EXPECT_EQ(P_CeilingAllowance(s, object), c.ceiling) << c.what;
    EXPECT_EQ(P_FloorAllowance(s, object), c.floor) << c.what;
  }
}

// The missile gains only at the sky ceiling and the pilot only at the sloped floor, so a mix-up of
// the planes shows in either pair.
TEST_F(Allowance, EachPlaneAnswersForItsOwnPictureAndSlope) {
  player_t player{};
  mobj_t missile{};
  missile.flags = MF_MISSILE;
  mobj_t pilot{};
  pilot.player = &player;
  sector_t& s = sectors[0];
  s.CeilingPicture = SKY;
  s.FloorPicture = 1;
  s.flags = 0x20;  // sloped floor only
  EXPECT_EQ(P_CeilingAllowance(s, &missile), 64 * U);
  EXPECT_EQ(P_FloorAllowance(s, &missile), 0);
  EXPECT_EQ(P_CeilingAllowance(s, &pilot), 0);
  EXPECT_EQ(P_FloorAllowance(s, &pilot), 16 * U);
  // A control sector number past the table is no slab.
  s.MidSector = 9;
  EXPECT_EQ(P_CeilingAllowance(s, nullptr), 0);
  // At z 0 a slab overhead would have made this 0.
  EXPECT_EQ(P_CeilingAllowance(s, &missile), 64 * U);
}

}  // namespace
