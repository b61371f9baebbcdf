/*
 * Checks the questions asked about a sector's surroundings (heights, light, texture heights, tags,
 * running movers) and the key locks of generalised doors, on small hand-built worlds. The
 * SectorQueries fixture builds a middle sector and three neighbours with distinct floors, so an
 * answer tells which neighbour gave it and how line order matters. The GeneralisedLocks fixture
 * packs a lock into a line special, asks P_CanUnlockGenDoor and records the sounds that follow.
 * Level arrays, flow hooks and the sound watch are global, so they are put back for the next test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "sector_ring.h"
#include "sound/s_sound.h"
#include "stub_texture_names.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectors.h"
#include "world/r_texturenames.h"

namespace {

constexpr fixed_t U = FRACUNIT;

// S (floor 0, ceiling 128, light 160) beside A, B and C in line order.
class SectorQueries : public ::testing::Test {
 protected:
  // Clearing the hooks keeps a test that switched compatibility on from changing the scans of the
  // next one.
  void TearDown() override {
    P_ClearLevelArrays();
    G_FlowHooks = {};
  }

  TSectorRing ring{{0, 128 * U, 160}, {{-32 * U, 96 * U, 100}, {16 * U, 200 * U, 200}, {64 * U, 128 * U, 120}}};
  sector_t* S = ring.Middle();
  // The middle sector is not in the neighbour list, so entry n of that list, counted from 0, is
  // sector n + 1.
  sector_t* A = &ring.sectors[1];
  sector_t* B = &ring.sectors[2];
  sector_t* C = &ring.sectors[3];
};

TEST_F(SectorQueries, HeightAndLightScansOverTheNeighbours) {
  struct query_t {
    const char* what;
    std::function<fixed_t()> ask;
    fixed_t expected;
  };
  // A "next" query with no match gives back the height it was asked about: nothing lies above 64,
  // so 64 returns. Among several matches the nearest wins: -32, 16 and 64 are all below 100, and
  // 64 is the answer. The light scan starts from the limit passed in, so 90 stays because the
  // darkest neighbour has 100.
  const query_t queries[] = {
      {"lowest floor surrounding", [&] { return P_FindLowestFloorSurrounding(S); }, -32 * U},
      {"highest floor surrounding", [&] { return P_FindHighestFloorSurrounding(S); }, 64 * U},
      {"next highest floor of 0", [&] { return P_FindNextHighestFloor(S, 0); }, 16 * U},
      {"next highest floor of 64", [&] { return P_FindNextHighestFloor(S, 64 * U); }, 64 * U},
      {"next lowest floor of 100", [&] { return P_FindNextLowestFloor(S, 100 * U); }, 64 * U},
      {"next lowest floor of 0", [&] { return P_FindNextLowestFloor(S, 0); }, -32 * U},
      {"lowest ceiling surrounding", [&] { return P_FindLowestCeilingSurrounding(S); }, 96 * U},
      {"highest ceiling surrounding", [&] { return P_FindHighestCeilingSurrounding(S); }, 200 * U},
      {"next lowest ceiling of 128", [&] { return P_FindNextLowestCeiling(S, 128 * U); }, 96 * U},
      {"next highest ceiling of 128", [&] { return P_FindNextHighestCeiling(S, 128 * U); }, 200 * U},
      {"next highest ceiling of 200", [&] { return P_FindNextHighestCeiling(S, 200 * U); }, 200 * U},
      {"minimum light below 160", [&] { return P_FindMinSurroundingLight(S, 160); }, 100},
      {"minimum light below 90", [&] { return P_FindMinSurroundingLight(S, 90); }, 90},
  };
  for (const query_t& q : queries) EXPECT_EQ(q.ask(), q.expected) << q.what;

  // The model scan wants an exact height: 16 is B's floor, while 50 falls between B's 16 and C's
  // 64 and finds nobody.
  EXPECT_EQ(P_FindModelFloorSector(16 * U, S), B);
  EXPECT_EQ(P_FindModelFloorSector(50 * U, S), nullptr);
  EXPECT_EQ(P_FindModelCeilingSector(200 * U, S), B);
}

// The next-lowest scans take their first candidate from any line but the last; the last line can
// only improve on a candidate already found. With A last, its floor of -32 is below 0 but cannot
// start the scan, so the height asked about comes back.
TEST_F(SectorQueries, ALowerNeighbourAcrossTheLastLineNeverStartsTheScan) {
  ring.Reorder({2, 1, 0});  // C, B, A
  EXPECT_EQ(P_FindNextLowestFloor(S, 0), 0);
  EXPECT_EQ(P_FindNextLowestCeiling(S, 97 * U), 97 * U) << "only A's 96 is below, across the last line";
  ring.Reorder({0, 2, 1});  // A, C, B: A starts, B raises it
  EXPECT_EQ(P_FindNextLowestFloor(S, 50 * U), 16 * U);
  EXPECT_EQ(P_FindNextHighestCeiling(S, 97 * U), 128 * U) << "C starts at 128, B's 200 is not lower";
}

// With no neighbours each scan returns what it began with: 32000 units for a minimum of ceilings
// or textures, -32000 for a maximum of ceilings, and the sector's own floor for the floor scan.
TEST_F(SectorQueries, ASectorAloneKeepsTheStartValues) {
  TSectorRing alone({5 * U, 60 * U, 100}, {});
  sector_t* s = alone.Middle();
  EXPECT_EQ(P_FindLowestCeilingSurrounding(s), 32000 * U);
  EXPECT_EQ(P_FindHighestCeilingSurrounding(s), -32000 * U);
  EXPECT_EQ(P_FindLowestFloorSurrounding(s), 5 * U);
  EXPECT_EQ(P_FindNextHighestFloor(s, 5 * U), 5 * U);
  EXPECT_EQ(P_FindShortestTextureAround(s), 32000 * U);
}

// Heights of textures 1.. as the renderer would tell them.
class THeightTextures : public TStubTextureNames {
 public:
  // Heights rise with the number, so a result names its texture: 3 gives 72 units, 5 gives 120.
  int32_t TextureHeight(int32_t num) override { return num * 24 * U; }
};

TEST_F(SectorQueries, ShortestTexturesCountOnlyNumberedTexturesOfTwoSidedLines) {
  THeightTextures heights;
  // The stub lives on this test's stack, so the previous provider has to go back before the end,
  // or the global would point to a dead object.
  TTextureNameProvider* previous = R_SetTextureNameProvider(&heights);
  ring.sides[1].BottomTexture = 5;
  ring.sides[2].BottomTexture = 3;
  // Number 0 stands for no texture. Its stub height of 0 would win the minimum if it were counted.
  ring.sides[4].BottomTexture = 0;
  ring.sides.back().BottomTexture = 1;  // one-sided: left out
  ring.sides[0].TopTexture = 4;
  EXPECT_EQ(P_FindShortestTextureAround(S), 72 * U);
  EXPECT_EQ(P_FindShortestUpperAround(S), 96 * U);
  R_SetTextureNameProvider(previous);
}

// In compatibility mode the line count of the neighbour just examined can shorten the scan. After
// A comes B with a count of 1, so the loop ends before it reaches C, whose floor of 64 was wanted.
// The floor of 16 is still found, because B itself is compared before its count takes effect.
TEST_F(SectorQueries, CompatibilityBoundsTheModelScanByTheLastNeighbour) {
  A->linecount = C->linecount = 4;
  B->linecount = 1;  // examined second, it ends the scan there
  EXPECT_EQ(P_FindModelFloorSector(64 * U, S), C);
  G_FlowHooks.InCompatibilityMode = [] { return true; };
  EXPECT_EQ(P_FindModelFloorSector(64 * U, S), nullptr);
  EXPECT_EQ(P_FindModelFloorSector(16 * U, S), B);
}

// Floors fall by one unit per line, so the lowest floor found shows how many neighbours were kept:
// 64 of them end at 200 - 63 = 137, and 20 end at 200 - 19 = 181.
TEST(SectorQueriesAdjoining, MoreThanTheLimitWarnsAndUsesTheFirstOnes) {
  std::vector<TSectorPlanes> many;
  for (int32_t i = 0; i < 65; i++) many.push_back({(200 - i) * U, 300 * U, 100});
  TSectorRing ring({0, 128 * U, 160}, many);
  struct case_t {
    bool compatible;
    const char* warning;
    fixed_t lowest;
  } cases[] = {
      {false, "P_FindNextHighestFloor(): Sector with more than 64 adjoining sectors.\r\n", (200 - 63) * U},
      {true, "P_FindNextHighestFloor(): Sector with more than 20 adjoining sectors.\r\n", (200 - 19) * U},
  };
  for (const case_t& c : cases) {
    // The unary plus turns each lambda into a plain function pointer; without it the two closure
    // types give the conditional no common type.
    G_FlowHooks.InCompatibilityMode = c.compatible ? +[] { return true; } : +[] { return false; };
    TCapturePrint print;
    EXPECT_EQ(P_FindNextHighestFloor(ring.Middle(), 0), c.lowest);
    EXPECT_EQ(print.Text(), std::string("I_Warning: ") + c.warning);
  }
  // Only neighbours above the height asked about count towards the limit. At -1 this one is not
  // above 0, which leaves exactly 64 and therefore no warning.
  ring.sectors[65].FloorHeight = -U;  // the 65th no longer counts
  G_FlowHooks.InCompatibilityMode = nullptr;
  TCapturePrint print;
  EXPECT_EQ(P_FindNextHighestFloor(ring.Middle(), 0), (200 - 63) * U);
  EXPECT_EQ(print.Text(), "");
  // There is no fixture here to clear the level arrays.
  P_ClearLevelArrays();
}

// With no hook installed the global setting decides. The line counts are those of the shortened
// scan above, so the mode shows in a query as well.
TEST_F(SectorQueries, CompatibilityComesFromTheSettingWithoutAGameFlow) {
  A->linecount = C->linecount = 4;
  B->linecount = 1;
  const bool saved = compatibilitymode;
  compatibilitymode = true;
  EXPECT_TRUE(P_InCompatibilityMode());
  EXPECT_EQ(P_FindModelFloorSector(64 * U, S), nullptr);
  compatibilitymode = saved;
  EXPECT_FALSE(P_PlayingVanillaDemo());
}

TEST_F(SectorQueries, TagsActiveSlotsAndLinesThatNeedNoTag) {
  ring.sectors[1].Tag = 7;
  ring.sectors[3].Tag = 7;
  ring.lines[0].Tag = 7;
  ring.lines[2].Tag = 7;
  const line_t* line = &ring.lines[0];
  // A search begins at -1 and continues from the index it last returned: sector 1, then 3, then -1
  // for no more.
  EXPECT_EQ(P_FindSectorFromLineTag(line, -1), 1);
  EXPECT_EQ(P_FindSectorFromLineTag(line, 1), 3);
  EXPECT_EQ(P_FindSectorFromLineTag(line, 3), -1);
  EXPECT_EQ(P_FindLineFromLineTag(line, -1), 0);
  EXPECT_EQ(P_FindLineFromLineTag(line, 0), 2);
  EXPECT_EQ(P_FindLineFromLineTag(line, 2), -1);

  // Only a filled slot matters to these checks, so the address of any variable can pass for a
  // mover.
  int32_t mover = 0;
  for (int32_t kind = 0; kind < 4; kind++) EXPECT_FALSE(P_SectorActiveKind(kind, S)) << kind;
  S->floordata = &mover;
  EXPECT_TRUE(P_SectorActiveKind(floor_special, S));
  EXPECT_FALSE(P_SectorActiveKind(ceiling_special, S));
  S->ceilingdata = &mover;
  S->lightingdata = &mover;
  EXPECT_TRUE(P_SectorActiveKind(ceiling_special, S));
  EXPECT_TRUE(P_SectorActiveKind(lighting_special, S));
  // Kind 3 belongs to no slot and stays false even with all three filled.
  EXPECT_FALSE(P_SectorActiveKind(3, S));

  // Specials in this list pass with tag 0. Those in the next list are refused with 0 and pass with
  // 3.
  const int16_t untagged[] = {1, 11, 12, 13, 17, 26, 28, 31, 35, 39, 48, 51, 52, 79, 81, 85, 97, 104, 117, 118,
                              124, 126, 138, 139, 156, 157, 169, 174, 192, 195, 197, 198, 207, 210};
  const int16_t tagged[] = {0, 2, 10, 14, 16, 18, 25, 29, 30, 36, 38, 40, 47, 49, 50, 53, 78, 82, 84, 86,
                            96, 98, 103, 105, 116, 119, 123, 127, 137, 140, 155, 158, 168, 175, 191, 196, 199, 206, 211};
  line_t probe;
  std::memset(&probe, 0, sizeof probe);
  for (int16_t special : untagged) {
    probe.Special = special;
    EXPECT_TRUE(P_CheckTag(&probe)) << special;
  }
  for (int16_t special : tagged) {
    probe.Special = special;
    EXPECT_FALSE(P_CheckTag(&probe)) << special;
    probe.Tag = 3;
    EXPECT_TRUE(P_CheckTag(&probe)) << special;
    probe.Tag = 0;
  }
}

// A player at a locked line, and the sounds it hears.
class GeneralisedLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&player, 0, sizeof player);
    std::memset(&mo, 0, sizeof mo);
    std::memset(&line, 0, sizeof line);
    player.mo = &mo;
    sounds.clear();
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { sounds.push_back({origin, sound}); };
  }
  void TearDown() override { S_SoundWatch = nullptr; }

  // Leaves the player with just these keys and no old message, then encodes the lock: the kind in
  // bits 6 to 8, any form in bit 9. Kind 5 in any form gives 0x3000 | 0x140 | 0x200 = 0x3340.
  bool Unlock(int32_t kind, bool anyform, std::initializer_list<card_t> keys) {
    std::memset(player.cards, 0, sizeof player.cards);
    std::memset(player.message, 0, sizeof player.message);
    for (card_t k : keys) player.cards[k] = 1;
    line.Special = static_cast<int16_t>(0x3000 | (kind << 6) | (anyform ? 0x200 : 0));
    return P_CanUnlockGenDoor(&line, &player);
  }

  struct heard_t {
    const void* origin;
    int32_t sound;
  };
  // Static because the watch lambda captures nothing and could not reach a member of the fixture
  // object.
  static inline std::vector<heard_t> sounds;
  player_t player{};
  mobj_t mo{};
  line_t line{};
};

TEST_F(GeneralisedLocks, EachKindAsksForItsKeys) {
  struct case_t {
    int32_t kind;
    bool anyform;
    std::initializer_list<card_t> keys;
    bool opens;
    const char* refusal;
  };
  // Kind 0 takes any key, 1 to 3 the red, blue and yellow card, 4 to 6 the skulls in the same
  // colour order, 7 the whole set. With anyform, card and skull of a colour replace each other, so
  // kind 7 needs only three colours covered: two red keys and a yellow one lack blue.
  const case_t cases[] = {
      {0, false, {it_yellowskull}, true, ""},
      {0, false, {}, false, "Any key will open this door"},
      {1, false, {it_redcard}, true, ""},
      {1, false, {it_redskull}, false, "You need a red card to open this door"},
      {1, true, {it_redskull}, true, ""},
      {1, true, {it_bluecard}, false, "You need a red key to open this door"},
      {2, false, {it_blueskull}, false, "You need a blue card to open this door"},
      {2, true, {}, false, "You need a blue key to open this door"},
      {3, false, {}, false, "You need a yellow card to open this door"},
      {3, true, {it_yellowskull}, true, ""},
      {4, false, {it_redcard}, false, "You need a red skull to open this door"},
      {4, true, {it_redcard}, true, ""},
      {5, false, {it_blueskull}, true, ""},
      {5, true, {}, false, "You need a blue key to open this door"},
      {6, false, {it_yellowcard}, false, "You need a yellow skull to open this door"},
      {6, true, {}, false, "You need a yellow key to open this door"},
      {7, false, {it_redcard, it_bluecard, it_yellowcard, it_redskull, it_blueskull}, false,
       "You need all six keys to open this door"},
      {7, false, {it_redcard, it_bluecard, it_yellowcard, it_redskull, it_blueskull, it_yellowskull}, true, ""},
      {7, true, {it_redskull, it_bluecard, it_yellowskull}, true, ""},
      {7, true, {it_redskull, it_redcard, it_yellowskull}, false, "You need all three keys to open this door"},
  };
  for (const case_t& c : cases) {
    sounds.clear();
    EXPECT_EQ(Unlock(c.kind, c.anyform, c.keys), c.opens) << c.kind << " " << c.anyform;
    EXPECT_STREQ(player.message, c.refusal) << c.kind << " " << c.anyform;
    // An ASSERT, because sounds[0] is read below and must exist.
    ASSERT_EQ(sounds.size(), c.opens ? 0u : 1u) << c.kind;
    if (!c.opens) {
      EXPECT_EQ(sounds[0].origin, &mo);
      EXPECT_EQ(sounds[0].sound, 34);
    }
  }
}

TEST_F(GeneralisedLocks, ASilentObjectIsRefusedWithoutASound) {
  // The flag on the player's object suppresses the sound only; the message is still written to the
  // player.
  mo.flags3_ex = MF3_EX_NOSOUND;
  EXPECT_FALSE(Unlock(2, false, {}));
  EXPECT_STREQ(player.message, "You need a blue card to open this door");
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
