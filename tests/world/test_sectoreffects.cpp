/*
 * Checks what the specials of sectors and lines do, both to a player standing in them and to the
 * level when it starts and runs. The base fixture puts counters behind the level completion and
 * damage hooks, resets random numbers, arguments and level time, and clears them again afterwards.
 * The player tests call the sector check directly with a chosen special, tic and floor height. The
 * level tests write specials into a small ring of sectors and run the spawn step, which sets up
 * what the update step then advances, so the spawn has to come first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/m_argv.h"
#include "Base/m_random.h"
#include "sector_ring.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_mapeffects.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_switch.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"
#include "world/r_geometry.h"
#include "world/r_leveldata.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// The hook functions capture nothing, so they can reach these results only as globals.
int32_t completions = 0;
std::vector<int32_t> damages;

// The flow's level completion and every damage, counted; a clean level state.
class SpecialsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    completions = 0;
    damages.clear();
    G_FlowHooks = {};
    G_FlowHooks.CompleteLevel = [] { completions++; };
    // Floor damage names neither an inflictor nor a source, and each blow is recorded as its own
    // entry, so a test can tell one blow of 20 from two of 10.
    P_DamageMobjWatch = [](mobj_t*, mobj_t* inflictor, mobj_t* source, int32_t damage) {
      EXPECT_EQ(inflictor, nullptr);
      EXPECT_EQ(source, nullptr);
      damages.push_back(damage);
    };
    M_ResetRandom();
    M_ResetArgv();
    leveltime = 0;
    deathmatch = 0;
    totalsecret = 0;
  }
  void TearDown() override {
    P_InitThinkers();  // the light thinkers the specials started
    G_FlowHooks = {};
    P_DamageMobjWatch = nullptr;
    M_ResetArgv();
    P_ClearLevelArrays();
    deathmatch = 0;
    leveltime = 0;
    levelTimer = false;
    // The scroll list holds pointers to the lines of the finished test. With a count left over, a
    // later update would follow them into freed memory.
    numlinespecials = 0;
  }
};

// One player standing in a sector.
class PlayerInSector : public SpecialsTest {
 protected:
  void SetUp() override {
    SpecialsTest::SetUp();
    std::memset(&player, 0, sizeof player);
    std::memset(&mo, 0, sizeof mo);
    std::memset(&sector, 0, sizeof sector);
    player.mo = &mo;
    player.health = 100;
    mo.z = 8 * U;
  }

  // Damage dealt by one tic in a sector with the special, standing at its floor.
  std::vector<int32_t> Tic(int16_t special, int32_t time, fixed_t height = 8 * U) {
    // The object stays at z 8; the height argument is the floor. A floor of 7 therefore puts the
    // player one unit above it.
    sector.Special = special;
    leveltime = time;
    damages.clear();
    P_PlayerInSpecialSector(&player, &sector, height);
    return damages;
  }

  player_t player{};
  mobj_t mo{};
  sector_t sector{};
};

// Damage falls on tics divisible by 32, so 64 hurts while 65 and 31 do not. From 0x20 up the
// amount comes from bits 5 and 6: 0x20 gives 5, 0x40 gives 10 and 0x60 gives 20. In 0x65 those
// bits decide, and the low part 5 does not add its own 10.
TEST_F(PlayerInSector, DamagingFloorsHurtOnlyOnEveryThirtySecondTic) {
  struct case_t {
    int16_t special;
    int32_t damage;
  } cases[] = {{5, 10}, {7, 5}, {4, 20}, {16, 20}, {0x20, 5}, {0x40, 10}, {0x60, 20}, {0x65, 20}, {0x100, 0}, {1, 0}};
  for (const case_t& c : cases) {
    const std::vector<int32_t> expected = c.damage ? std::vector<int32_t>{c.damage} : std::vector<int32_t>{};
    EXPECT_EQ(Tic(c.special, 64), expected) << c.special;
    EXPECT_TRUE(Tic(c.special, 65).empty()) << c.special;
    EXPECT_TRUE(Tic(c.special, 31).empty()) << c.special;
    EXPECT_TRUE(Tic(c.special, 64, 7 * U).empty()) << c.special << ": one unit above the floor";
  }
  // Without the suit no random number is drawn from either sequence, even on the tics that hurt.
  EXPECT_EQ(P_RandomIndex(), 0);
  EXPECT_EQ(P_ExtRandomIndex(), 0);
}

// The suit stops the floors of 5 and 10 completely and without a draw. On the floors of 20 it lets
// a blow through when the draw is below 5. Specials 4 and 16 draw from the ordinary sequence, 0x60
// from the extended one.
TEST_F(PlayerInSector, TheSuitLetsDamageThroughOnlyOnLowDraws) {
  player.powers[pw_ironfeet] = 100;
  for (int16_t special : {5, 7, 0x20, 0x40}) EXPECT_TRUE(Tic(special, 0).empty()) << special;
  EXPECT_EQ(P_RandomIndex(), 0);

  struct case_t {
    int16_t special;
    int32_t (*index)();
  } cases[] = {{4, P_RandomIndex}, {16, P_RandomIndex}, {0x60, P_ExtRandomIndex}};
  for (const case_t& c : cases) {
    M_ResetRandom();
    int32_t cursor = 0, expected = 0, hurt = 0;
    for (int32_t i = 0; i < 200; i++) {
      // A private cursor walks the same numbers from the start and predicts the blows without
      // touching the game's own index, which must end at exactly 200, one draw per damage tic.
      if (M_CursorRandom(cursor) < 5) expected++;
      hurt += static_cast<int32_t>(Tic(c.special, 32 * i).size());
      Tic(c.special, 32 * i + 1);  // no draw between damage tics
    }
    EXPECT_EQ(c.index(), 200) << c.special;
    EXPECT_EQ(hurt, expected) << c.special;
    // Guards against an empty test: with no low draw among the 200, hurt and expected would agree
    // at zero and prove nothing.
    EXPECT_GT(expected, 0);
  }
}

// God mode is taken away on a damage tic while the other cheats stay. The level ends at a health
// of 10 or less: 11 goes on, 10 completes it.
TEST_F(PlayerInSector, TheExitFloorTakesGodModeAndEndsTheLevelAtLowHealth) {
  player.cheats = CF_GODMODE | CF_NOCLIP;
  EXPECT_TRUE(Tic(11, 1).empty());
  EXPECT_EQ(player.cheats, CF_GODMODE | CF_NOCLIP) << "the whole step waits for a damage tic";
  EXPECT_EQ(Tic(11, 0), std::vector<int32_t>{20});
  EXPECT_EQ(player.cheats, CF_NOCLIP);
  EXPECT_EQ(completions, 0);
  player.health = 11;
  Tic(11, 32);
  EXPECT_EQ(completions, 0);
  player.health = 10;
  Tic(11, 64);
  EXPECT_EQ(completions, 1);
}

// Finding a secret does not need contact with the floor or a damage tic's blow. Special 9 is
// cleared as a whole, while the bit form loses only 0x80: 0xA0 leaves 0x20 and 0x1E0 leaves 0x160.
// The damage bits that remain hurt in the same tic, provided the player is on the floor.
TEST_F(PlayerInSector, SecretsAreFoundOnTheFloorAndInTheAir) {
  struct case_t {
    int16_t special;
    fixed_t height;
    int16_t left;
    std::vector<int32_t> damage;
  } cases[] = {
      {9, 8 * U, 0, {}},        {9, 7 * U, 0, {}},       {0xA0, 8 * U, 0x20, {5}},
      {0xA0, 7 * U, 0x20, {}},  {0x80, 8 * U, 0, {}},    {0x1E0, 8 * U, 0x160, {20}},
  };
  for (const case_t& c : cases) {
    player.secretcount = 3;
    std::memset(player.message, 0, sizeof player.message);
    EXPECT_EQ(Tic(c.special, 0, c.height), c.damage) << c.special;
    EXPECT_EQ(player.secretcount, 4) << c.special;
    EXPECT_STREQ(player.message, "Found a secret area!!");
    EXPECT_EQ(sector.Special, c.left) << c.special;
  }
  player.secretcount = 0;
  Tic(0x20, 0, 7 * U);
  EXPECT_EQ(player.secretcount, 0);
}

// The level start and the per-tic update over a small ring of sectors.
class LevelSpecials : public SpecialsTest {
 protected:
  TSectorRing ring{{0, 128 * U, 160}, {{0, 96 * U, 100}, {16 * U, 200 * U, 200}, {64 * U, 128 * U, 120}}};
};

// 0x89 holds both the secret bit and a low part of 9 but counts once. With 0xA5 and the plain 9
// that makes three. Special 4 becomes 0x60, which keeps its damage of 20 after the light effect
// has been taken over by a thinker.
TEST_F(LevelSpecials, SecretsAreCountedAndTheStrobeFloorHurts) {
  const int16_t specials[] = {9, 0x89, 0xA5, 4};
  for (size_t i = 0; i < 4; i++) ring.sectors[i].Special = specials[i];
  P_SpawnSpecials();
  EXPECT_EQ(totalsecret, 3) << "two by bit 7, one whole special 9";
  EXPECT_EQ(ring.sectors[3].Special, 0x60) << "the strobe clears the effect, the damage bits follow";
  EXPECT_EQ(ring.sectors[0].Special, 9) << "found only by a player";
}

TEST_F(LevelSpecials, UnknownSpecialsWarnWithTheDeveloperSwitch) {
  ring.sectors[1].Special = 6;
  ring.sectors[2].Special = 0x85;
  // The low five bits name the effect. 0x85 has the known effect 5 and stays quiet; 0x3F has 31
  // there, which is unknown, and the warning prints the whole value, 63.
  ring.sectors[3].Special = 0x3F;
  {
    TCapturePrint print;
    P_SpawnSpecials();
    EXPECT_EQ(print.Text(), "");
  }
  devparm = true;
  TCapturePrint print;
  P_SpawnSpecials();
  devparm = false;
  EXPECT_EQ(print.Text(),
            "I_Warning: P_SpawnSpecials(): Sector 1 has unknown special 6\r\n"
            "I_Warning: P_SpawnSpecials(): Sector 3 has unknown special 63\r\n");
}

// Minutes become tics at 35 a second: 2 * 60 * 35 = 4200. The average switch stands for 20
// minutes, 42000 tics, and wins over a timer of 3 minutes, which would be 6300. Outside deathmatch
// the switches do nothing.
TEST_F(LevelSpecials, TheDeathmatchTimerEndsTheLevel) {
  struct case_t {
    int32_t deathmatch;
    std::vector<const char*> params;
    int32_t tics;  // 0: never
  } cases[] = {
      {1, {"-timer", "2"}, 4200},
      {2, {"-avg"}, 42000},
      {1, {"-avg", "-timer", "3"}, 42000},
      {0, {"-timer", "2"}, 0},
      {1, {}, 0},
  };
  for (const case_t& c : cases) {
    M_ResetArgv();
    M_AddParam("mox");
    for (const char* p : c.params) M_AddParam(p);
    deathmatch = c.deathmatch;
    completions = 0;
    P_SpawnSpecials();
    // The cases that must never end run for 50000 tics, longer than the longest timer here. They
    // follow cases with a timer, so they also show that the spawn step switches an old one off.
    const int32_t run = c.tics ? c.tics : 50000;
    for (int32_t i = 1; i <= run; i++) {
      P_UpdateSpecials();
      if (i == run - 1) EXPECT_EQ(completions, 0) << c.tics;
    }
    EXPECT_EQ(completions, c.tics ? 1 : 0) << c.tics;
  }
}

TEST_F(LevelSpecials, LineSpecialsSetTheTaggedSectors) {
  ring.vertices[0] = {16 * U, 32 * U, 0};
  ring.vertices[1] = {16 * U, 96 * U, 0};
  line_t& line = ring.lines[1];
  // The line's dx and dy deliberately disagree with its vertices. The plane angles must follow the
  // vertices, straight up, while the plane offsets must follow dx and dy, 3 + 64 = 67.
  line.dx = 3 * U;
  line.dy = 64 * U;
  line.Tag = 5;
  ring.sectors[2].Tag = 5;
  ring.sectors[3].Tag = 5;
  const int64_t up = R_PointToAngle2(16 * U, 32 * U, 16 * U, 96 * U);  // from the first vertex
  struct case_t {
    int16_t special;
    // The wide signed type holds both -1 and values with the top bit set, such as 0x80000001,
    // without confusing the two. Where two fields are set together, the function returns their
    // sum: the pivot 16 + 32 gives 48.
    std::function<int64_t(const sector_t&)> field;
    int64_t before, after;
  };
  const case_t cases[] = {
      {213, [](const sector_t& s) { return s.floorlightsec; }, -1, 0},
      {261, [](const sector_t& s) { return s.ceilinglightsec; }, -1, 0},
      {242, [](const sector_t& s) { return s.heightsec; }, -1, 0},
      {271, [](const sector_t& s) { return static_cast<uint32_t>(s.skyline); }, 0, 0x80000001},
      {272, [](const sector_t& s) { return static_cast<uint32_t>(s.skyline); }, 0, 0x80000001},
      {279, [](const sector_t& s) { return s.flags; }, 0x100, 0x101},
      {280, [](const sector_t& s) { return s.flags; }, 0x100, 0x102},
      {282, [](const sector_t& s) { return s.flags2; }, 0x10, 0x11},
      {283, [](const sector_t& s) { return s.flags2; }, 0x10, 0x12},
      {284, [](const sector_t& s) { return s.FloorAngle; }, 0, up},
      {284, [](const sector_t& s) { return s.FloorAngleX + s.FloorAngleY; }, 0, 48 * U},
      {285, [](const sector_t& s) { return s.CeilingAngle; }, 0, up},
      {285, [](const sector_t& s) { return s.CeilingAngleX; }, 0, 16 * U},
      {291, [](const sector_t& s) { return s.FloorXOffset + s.FloorYOffset; }, 0, 67 * U},
      {292, [](const sector_t& s) { return s.CeilingXOffset + s.CeilingYOffset; }, 0, 67 * U},
      {290, [](const sector_t& s) { return s.floorlightsec; }, -1, -1},
  };
  for (const case_t& c : cases) {
    for (sector_t& s : ring.sectors) {
      // The results stay in the sectors after each spawn, so every field is put back. The bits
      // already in the flags must survive, which is why 0x100 turns into 0x101 and not into 1.
      s.floorlightsec = s.ceilinglightsec = s.heightsec = -1;
      s.skyline = 0;
      s.flags = 0x100;
      s.flags2 = 0x10;
      s.FloorAngle = s.CeilingAngle = 0;
      s.FloorAngleX = s.FloorAngleY = s.CeilingAngleX = s.CeilingAngleY = 0;
      s.FloorXOffset = s.FloorYOffset = s.CeilingXOffset = s.CeilingYOffset = 0;
    }
    line.Special = c.special;
    P_SpawnSpecials();
    EXPECT_EQ(c.field(ring.sectors[1]), c.before) << c.special << ": untagged";
    EXPECT_EQ(c.field(ring.sectors[2]), c.after) << c.special;
    EXPECT_EQ(c.field(ring.sectors[3]), c.after) << c.special;
  }
}

// The four direct specials make their own line breakable with 100 hit points, but a line that
// already has the flag keeps its points. Special 289 marks the other lines of its tag instead and
// takes the points from its own length, 256 units giving 256.
TEST_F(LevelSpecials, BreakableWallSpecials) {
  for (int16_t special : {286, 287, 288, 290}) {
    for (line_t& l : ring.lines) l.wallflags = l.wallhitpoints = 0;
    ring.lines[0].Special = special;
    ring.lines[1].Special = special;
    ring.lines[1].wallflags = WF_HITPOINTS | 1;
    ring.lines[1].wallhitpoints = 7;
    P_SpawnSpecials();
    EXPECT_EQ(ring.lines[0].wallflags, WF_HITPOINTS) << special;
    EXPECT_EQ(ring.lines[0].wallhitpoints, 100) << special;
    EXPECT_EQ(ring.lines[1].wallhitpoints, 7) << special << ": already breakable";
    EXPECT_EQ(ring.lines[2].wallflags, 0u) << special;
  }
  for (line_t& l : ring.lines) l.Special = l.wallflags = l.wallhitpoints = 0;
  ring.lines[0].Special = 289;
  ring.lines[0].dx = 256 * U;
  ring.lines[0].dy = 0;
  ring.lines[0].Tag = ring.lines[2].Tag = ring.lines[3].Tag = 4;
  P_SpawnSpecials();
  EXPECT_EQ(ring.lines[0].wallflags, 0u) << "the marking line itself";
  EXPECT_EQ(ring.lines[1].wallflags, 0u);
  for (int32_t i : {2, 3}) {
    EXPECT_EQ(ring.lines[i].wallflags, WF_HITPOINTS);
    EXPECT_EQ(ring.lines[i].wallhitpoints, 256);
  }
}

TEST_F(LevelSpecials, ScrollingLinesMoveTheirFrontTextureEachTic) {
  struct case_t {
    int16_t special;
    fixed_t x, row;
  } cases[] = {{48, U, 0},      {85, -U, 0},     {273, 0, U},     {274, 0, -U},     {275, 2 * U, 0},
               {276, -2 * U, 0}, {277, 0, 2 * U}, {278, 0, -2 * U}, {47, 0, 0},       {279, 0, 0}};
  for (const case_t& c : cases) {
    for (side_t& s : ring.sides) s.TextureOffset = s.RowOffset = 0;
    ring.lines[1].Special = c.special;
    P_SpawnSpecials();
    for (int32_t t = 0; t < 3; t++) P_UpdateSpecials();
    const side_t& front = ring.sides[2];
    EXPECT_EQ(front.TextureOffset, 3 * c.x) << c.special;
    EXPECT_EQ(front.RowOffset, 3 * c.row) << c.special;
    EXPECT_EQ(ring.sides[3].TextureOffset + ring.sides[3].RowOffset, 0) << c.special << ": the back side stays";
  }
}

// All the lines share side 0 and move it by one unit, so the final offset counts how many of the
// 1100 were taken: 1024, the first ones in line order. The other 76 are left out and do not
// scroll.
TEST_F(LevelSpecials, AtMostAThousandAndTwentyFourLinesScroll) {
  std::vector<line_t> lines(1100);
  std::memset(lines.data(), 0, lines.size() * sizeof(line_t));
  for (line_t& l : lines) {
    l.Special = 48;
    l.sidenum[0] = 0;
    l.sidenum[1] = -1;
    l.Tag = -1;
  }
  Lines = lines.data();
  NumLines = static_cast<int32_t>(lines.size());
  ring.sides[0].TextureOffset = 0;
  P_SpawnSpecials();
  EXPECT_EQ(numlinespecials, 1024);
  EXPECT_EQ(linespeciallist[1023], &lines[1023]);
  P_UpdateSpecials();
  EXPECT_EQ(ring.sides[0].TextureOffset, 1024 * U);
}

// The row is the level time modulo 32: 32 wraps to 0 and 70 gives 6.
TEST_F(LevelSpecials, TheRippleRowFollowsTheLevelTime) {
  P_SpawnSpecials();
  for (int32_t time : {0, 5, 31, 32, 70}) {
    leveltime = time;
    P_UpdateSpecials();
    EXPECT_EQ(RendererLevelData.RippleRow, time & 31) << time;
  }
}

}  // namespace
