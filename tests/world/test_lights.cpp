/*
 * Runs the sector light effects and compares the light, tic by tic, with values worked out from
 * the neighbours' lights and the known random draws. A spawn function adds a thinker to the ring,
 * P_RunThinkers advances it, and the result is read from the sector itself. The last group calls
 * the line functions, which set the lights of tagged sectors at once or start strobes on them. One
 * extra random draw would shift the expected numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mover_fixture.h"
#include "world/p_lights.h"

namespace {

// S (light 160) beside A (100), B (200) and C (120); the random draws start
// 8, 109, 220, 222, 241.
using LightEffects = TMoverTest;

// The light after each of the tics.
std::vector<int32_t> Lights(const sector_t* s, int32_t tics) {
  std::vector<int32_t> lights;
  for (int32_t i = 0; i < tics; i++) {
    P_RunThinkers();
    lights.push_back(s->LightLevel);
  }
  return lights;
}

TEST_F(LightEffects, GlowTurnsOneStepInsideItsBounds) {
  S->LightLevel = 200;
  B->LightLevel = 180;
  P_SpawnGlowLight(S);
  const std::vector<int32_t> l = Lights(S, 26);
  std::vector<int32_t> expected;
  // The next step, 96, would pass the darkest neighbour's 100, so the light turns at 104, and the
  // turning tic shows the same value again. Twelve falling, twelve rising, then 192 and 184 make
  // the 26 tics.
  for (int32_t v = 192; v >= 104; v -= 8) expected.push_back(v);
  for (int32_t v = 104; v <= 192; v += 8) expected.push_back(v);
  expected.push_back(192);
  expected.push_back(184);
  EXPECT_EQ(l, expected);
}

TEST_F(LightEffects, FlickerDrawsEveryFourthTicAndKeepsItsMinimum) {
  B->LightLevel = 150;
  P_SpawnFlickerLight(S);
  const std::vector<int32_t> l = Lights(S, 20);
  // Index 3 is the light after tic 4. The draws & 3 give 0, 1, 0, 2 and 1 steps of 16 below 160,
  // but at the last one 128 - 16 = 112 would pass the minimum, 100 + 16, so 116 is set instead.
  const int32_t at[] = {3, 7, 11, 15, 19};
  const int32_t expected[] = {160, 144, 160, 128, 116};
  for (size_t i = 0; i < 5; i++) EXPECT_EQ(l[static_cast<size_t>(at[i])], expected[i]) << at[i] + 1;
  EXPECT_EQ(l[2], 160);
  EXPECT_EQ(l[18], 128);
}

TEST_F(LightEffects, FlashDarkForShortAndBrightForLongSpells) {
  B->LightLevel = 150;
  P_SpawnFlashLight(S);
  // The draws set the spells: 8 & 64 = 0 gives one tic before the first dark, 109 & 7 = 5 gives 6
  // dark tics, and 220 & 64 = 64 gives 65 bright ones, so darkness returns at tic 1 + 6 + 65 = 72.
  const std::vector<int32_t> l = Lights(S, 72);
  EXPECT_EQ(l[0], 100);
  EXPECT_EQ(l[5], 100);
  EXPECT_EQ(l[6], 160);
  EXPECT_EQ(l[70], 160);
  EXPECT_EQ(l[71], 100);
}

TEST_F(LightEffects, StrobeBetweenItsLightAndTheDarkestNeighbour) {
  struct strobe_case_t {
    bool insync;
    int16_t neighbours;  // 0: as they are
    int32_t firstchange;  // tic index of the first change
    int32_t dark;
  };
  // In the last case no neighbour is darker than S, and the strobe then goes down to 0.
  const strobe_case_t cases[] = {{true, 0, 0, 100}, {false, 0, 0, 100}, {true, 160, 0, 0}};
  for (const strobe_case_t& c : cases) {
    // With the draws and the ring reset, the first draw is 8 again and the new strobe is the last
    // thinker, which the cast below relies on.
    M_ResetRandom();
    P_InitThinkers();
    S->LightLevel = 160;
    if (c.neighbours) A->LightLevel = B->LightLevel = C->LightLevel = c.neighbours;
    P_SpawnStrobeLight(S, SLOWDARK, c.insync);
    const auto* strobe = reinterpret_cast<const strobe_t*>(ThinkerRing.prev);
    EXPECT_EQ(strobe->count, c.insync ? 1 : (8 & 7) + 1);
    EXPECT_EQ(strobe->minlight, c.dark);
    EXPECT_EQ(strobe->brighttime, STROBEBRIGHT);
    const int32_t first = strobe->count - 1;
    const std::vector<int32_t> l = Lights(S, first + SLOWDARK + 2);
    EXPECT_EQ(l[static_cast<size_t>(first)], c.dark);
    EXPECT_EQ(l[static_cast<size_t>(first + SLOWDARK)], 160);
  }
}

TEST_F(LightEffects, SpawnersKeepOnlyTheSpecialsUpperBits) {
  for (void (*spawn)(sector_t*) : {P_SpawnFlickerLight, P_SpawnFlashLight, P_SpawnGlowLight}) {
    S->Special = 0x0123;
    // The low five bits are cleared: 0x23 becomes 0x20, and 0xFF below becomes 0xE0.
    spawn(S);
    EXPECT_EQ(S->Special, 0x0120);
  }
  S->Special = 0x00FF;
  P_SpawnStrobeLight(S, SLOWDARK, true);
  EXPECT_EQ(S->Special, 0x00E0);
}

using LightLines = TMoverTest;

TEST_F(LightLines, TagLightsOnCarryTheFirstValueOn) {
  A->Tag = 1;  // A's only neighbour across its lines: none, S has them all
  // A value of 0 asks for the brightest neighbour: S finds 200 in B, and A, having no neighbour,
  // takes over the 200 found for S.
  EXPECT_TRUE(P_TurnTagLightsOn(&tagline, 0));
  EXPECT_EQ(S->LightLevel, 200);
  EXPECT_EQ(A->LightLevel, 200);
  EXPECT_TRUE(P_TurnTagLightsOn(&tagline, 90));
  EXPECT_EQ(S->LightLevel, 90);
  EXPECT_EQ(A->LightLevel, 90);
}

TEST_F(LightLines, TagLightsOffTakeTheDarkestAround) {
  EXPECT_TRUE(P_TurnTagLightsOff(&tagline));
  EXPECT_EQ(S->LightLevel, 100);
  // The sector's own light counts in the minimum, so switching off does not brighten a sector
  // darker than its surroundings.
  S->LightLevel = 50;
  EXPECT_TRUE(P_TurnTagLightsOff(&tagline));
  EXPECT_EQ(S->LightLevel, 50);
}

TEST_F(LightLines, StrobingTwiceAddsTwoStrobes) {
  EXPECT_TRUE(P_StartLightStrobing(&tagline));
  EXPECT_TRUE(P_StartLightStrobing(&tagline));
  const std::vector<thinker_t*> ring = Ring();
  ASSERT_EQ(ring.size(), 2u);
  for (const thinker_t* t : ring) {
    EXPECT_EQ(t->function, P_StrobeFlashThink);
    EXPECT_EQ(reinterpret_cast<const strobe_t*>(t)->darktime, SLOWDARK);
  }
  tagline.Tag = 9;
  EXPECT_FALSE(P_StartLightStrobing(&tagline));
}

}  // namespace
