// The appearance actions: translucency, fades, sprite flips and light colours.
#include <gtest/gtest.h>

#include "action_fixture.h"
#include "world/p_mobj.h"

namespace {

class LookActions : public TActionTest {
 protected:
  mobj_t* Object(uint8_t style, fixed_t alpha, uint32_t flags = 0) {
    mobj_t* mo = Spawn(monster);
    mo->renderstyle = style;
    mo->alpha = alpha;
    mo->flags |= flags;
    return mo;
  }
  // The action run n times on the object in its state.
  static void Repeat(mobj_t* mo, actionf_t action, int32_t n) {
    // Calls the action without entering a state, so its parameters come from the state the object
    // is already in. Enter that state first.
    for (int32_t i = 0; i < n; i++) action(mo, nullptr, nullptr);
  }
};

// An amount of 0 or less gives alpha 0, the normal style and the shadow flag; 1 or more is capped
// at U, gives the normal style and clears the flag. In between, a normal object turns translucent,
// an additive one keeps its style, and the shadow stays as it was. A valid style entry, by name or
// number, is taken as given and clears the shadow, even at alpha 0. An unknown name or the number
// 7 counts as no entry.
TEST_F(LookActions, SetTranslucent) {
  const struct {
    const char* params;
    uint8_t style;
    uint32_t flags;
    uint8_t afterstyle;
    fixed_t alpha;
    bool shadow;
  } cases[] = {
      {"(0)", mrs_add, 0, mrs_normal, 0, true},
      {"(-1)", mrs_translucent, 0, mrs_normal, 0, true},
      {"(2.0)", mrs_add, MF_SHADOW, mrs_normal, U, false},
      {"(1.0)", mrs_translucent, 0, mrs_normal, U, false},
      {"(0.5)", mrs_normal, 0, mrs_translucent, 32768, false},
      {"(0.5)", mrs_add, MF_SHADOW, mrs_add, 32768, true},
      {"(0.5, 2)", mrs_normal, MF_SHADOW, mrs_add, 32768, false},
      {"(0.5, SUBTRACT)", mrs_normal, MF_SHADOW, mrs_subtract, 32768, false},
      {"(0.5, \"Normal\")", mrs_add, MF_SHADOW, mrs_normal, 32768, false},
      {"(0, 3)", mrs_normal, 0, mrs_subtract, 0, false},
      {"(0.5, BOGUS)", mrs_add, MF_SHADOW, mrs_add, 32768, true},
      {"(0.5, 7)", mrs_add, MF_SHADOW, mrs_add, 32768, true},
  };
  for (const auto& c : cases) {
    // The starting alpha 12345 matches no expected value, so an action that fails to write it is
    // noticed.
    mobj_t* mo = Object(c.style, 12345, c.flags);
    P_SetMobjState(mo, ActionState(A_SetTranslucent, c.params, -1));
    EXPECT_EQ(mo->renderstyle, c.afterstyle) << c.params;
    EXPECT_EQ(mo->alpha, c.alpha) << c.params;
    EXPECT_EQ((mo->flags & MF_SHADOW) != 0, c.shadow) << c.params;
  }
}

// An unknown name is stored in the list as -1 and marked computed, so a later run need not look it
// up again. Even the uncached list needs just one lookup within a call.
TEST_F(LookActions, SetTranslucentResolvesAStyleNameOnce) {
  auto* bogus = new TCustomParamList("(0.5, BOGUS)");
  P_SetMobjState(Object(mrs_add, U), ListState(A_SetTranslucent, bogus, -1));
  EXPECT_TRUE(bogus->IsComputed(1));
  EXPECT_EQ(bogus->IntVal(1), -1);
  auto* uncached = new TUncachedParamList("(0.5, ADD)");
  P_SetMobjState(Object(mrs_normal, U), ListState(A_SetTranslucent, uncached, -1));
  EXPECT_EQ(uncached->resolved, 1);
}

// In fixed point a tenth of 65536 is 6553, so ten steps leave 6 and the next one would pass below
// 0, which removes the object. Three steps of 19660 leave 6556.
TEST_F(LookActions, FadeOutStepsThenRemoves) {
  const struct {
    actionf_t action;
    const char* params;
    int32_t calls;
    fixed_t alpha;
  } cases[] = {
      {A_FadeOut10, nullptr, 10, 6}, {A_FadeOut20, nullptr, 5, 1}, {A_FadeOut30, nullptr, 3, 6556},
      {A_FadeOut, nullptr, 10, 6},   {A_FadeOut, "(0.5)", 1, U / 2},
  };
  for (const auto& c : cases) {
    mobj_t* mo = Object(mrs_normal, U);
    P_SetMobjState(mo, ActionState(c.action, c.params, -1));
    // Entering the state already ran the action once, hence one call fewer.
    Repeat(mo, c.action, c.calls - 1);
    EXPECT_EQ(mo->renderstyle, mrs_translucent) << c.calls;
    EXPECT_EQ(mo->alpha, c.alpha) << c.calls;
    EXPECT_FALSE(P_MobjRemoved(mo)) << c.calls;
    c.action(mo, nullptr, nullptr);
    if (c.params == nullptr) EXPECT_TRUE(P_MobjRemoved(mo)) << c.calls;
  }
  // A translucent object fades from where it is.
  mobj_t* faint = Object(mrs_add, 100);
  P_SetMobjState(faint, ActionState(A_FadeOut, "(0.001)", -1));
  EXPECT_EQ(faint->alpha, 100 - 66);  // 0.001 rounds to 66
  EXPECT_EQ(faint->renderstyle, mrs_add);
}

// An object of normal style is left alone, even at half alpha. An additive one keeps its style at
// three quarters and turns normal on reaching U.
TEST_F(LookActions, FadeIn) {
  mobj_t* opaque = Object(mrs_normal, U / 2);
  P_SetMobjState(opaque, ActionState(A_FadeIn, nullptr, -1));
  EXPECT_EQ(opaque->alpha, U / 2);
  EXPECT_EQ(opaque->renderstyle, mrs_normal);

  mobj_t* faint = Object(mrs_add, U / 2);
  P_SetMobjState(faint, ActionState(A_FadeIn, "(0.25)", -1));
  EXPECT_EQ(faint->alpha, 3 * U / 4);
  EXPECT_EQ(faint->renderstyle, mrs_add);
  A_FadeIn(faint, nullptr, nullptr);
  EXPECT_EQ(faint->alpha, U);
  EXPECT_EQ(faint->renderstyle, mrs_normal);
}

// Unlike A_FadeIn, these replace an additive style with translucent on the first step. Ten steps
// of 6553 give 65530, so the eleventh is capped at U and restores the normal style; 21 calls are
// enough for each of the step sizes.
TEST_F(LookActions, FadeInByPercentMakesAnyObjectTranslucentFirst) {
  const struct {
    actionf_t action;
    fixed_t step;
  } cases[] = {{A_FadeIn10, 6553}, {A_FadeIn20, 13107}, {A_FadeIn30, 19660}};
  for (const auto& c : cases) {
    mobj_t* mo = Object(mrs_add, 0);
    c.action(mo, nullptr, nullptr);
    EXPECT_EQ(mo->renderstyle, mrs_translucent);
    EXPECT_EQ(mo->alpha, c.step);
    Repeat(mo, c.action, 20);
    EXPECT_EQ(mo->renderstyle, mrs_normal);
    EXPECT_EQ(mo->alpha, U);
  }
  mobj_t* opaque = Object(mrs_normal, U);
  A_FadeIn10(opaque, nullptr, nullptr);
  EXPECT_EQ(opaque->renderstyle, mrs_normal);
  EXPECT_EQ(opaque->alpha, U);
}

// Without an entry, or with TRUE, the flag toggles and no random number is drawn. A number is a
// chance: draw 125 is below 128 and flips, 128 does not.
TEST_F(LookActions, ChangeSpriteFlip) {
  mobj_t* mo = Object(mrs_normal, U);
  const int32_t always = ActionState(A_ChangeSpriteFlip, nullptr, -1);
  const int32_t before = P_ExtRandomIndex();
  P_SetMobjState(mo, always);
  EXPECT_TRUE(mo->flags3_ex & MF3_EX_FLIPSPRITE);
  A_ChangeSpriteFlip(mo, nullptr, nullptr);
  EXPECT_FALSE(mo->flags3_ex & MF3_EX_FLIPSPRITE);
  P_SetMobjState(mo, ActionState(A_ChangeSpriteFlip, "(TRUE)", -1));
  EXPECT_TRUE(mo->flags3_ex & MF3_EX_FLIPSPRITE);
  EXPECT_EQ(P_ExtRandomIndex(), before);

  for (const auto& [draw, flips] : {std::pair{125, true}, std::pair{128, false}}) {
    mobj_t* chance = Object(mrs_normal, U);
    AdvanceTo(P_ExtRandom, static_cast<uint8_t>(draw));
    P_SetMobjState(chance, ActionState(A_ChangeSpriteFlip, "(128)", -1));
    EXPECT_EQ((chance->flags3_ex & MF3_EX_FLIPSPRITE) != 0, flips) << draw;
  }
}

// The comparison runs opposite to A_Jump: the chance must be below the draw, so 0 acts on 2 but
// not on 0, and 256 cannot act. The numbers come from P_Random, not P_ExtRandom.
TEST_F(LookActions, RandomFlipsActWhenTheChanceIsBelowTheDraw) {
  const struct {
    actionf_t action;
    const char* params;
    uint8_t draw;
    uint32_t before;
    bool flipped;
  } cases[] = {
      {A_RandomFlipSprite, "(0)", 2, 0, true},    {A_RandomFlipSprite, "(0)", 0, 0, false},
      {A_RandomFlipSprite, "(98)", 101, 0, true}, {A_RandomFlipSprite, "(101)", 101, 0, false},
      {A_RandomFlipSprite, "(256)", 255, 0, false},
      {A_RandomNoFlipSprite, "(98)", 101, MF3_EX_FLIPSPRITE, false},
      {A_RandomNoFlipSprite, "(101)", 101, MF3_EX_FLIPSPRITE, true},
  };
  for (const auto& c : cases) {
    mobj_t* mo = Object(mrs_normal, U);
    mo->flags3_ex = c.before;
    AdvanceTo(P_Random, c.draw);
    P_SetMobjState(mo, ActionState(c.action, c.params, -1));
    EXPECT_EQ((mo->flags3_ex & MF3_EX_FLIPSPRITE) != 0, c.flipped) << c.params << " " << int(c.draw);
  }
}

TEST_F(LookActions, GlowLight) {
  // The order matches the numbers the action takes, so 3 means green. A valid entry replaces all
  // the light flags at once and 0 clears them; an unknown name or a number outside 0 to 5 changes
  // nothing. MF_EX_BOSS must survive in each case.
  constexpr uint32_t lights[] = {0, MF_EX_WHITELIGHT, MF_EX_REDLIGHT, MF_EX_GREENLIGHT, MF_EX_BLUELIGHT,
                                 MF_EX_YELLOWLIGHT};
  constexpr uint32_t all = MF_EX_WHITELIGHT | MF_EX_REDLIGHT | MF_EX_GREENLIGHT | MF_EX_BLUELIGHT | MF_EX_YELLOWLIGHT;
  const struct {
    const char* params;
    uint32_t before, after;
  } cases[] = {
      {"(\"BLUE\")", MF_EX_REDLIGHT, lights[4]},
      {"(blue)", MF_EX_REDLIGHT | MF_EX_WHITELIGHT, lights[4]},
      {"(3)", all, lights[3]},
      {"(WHITE)", 0, lights[1]},
      {"(YELLOW)", 0, lights[5]},
      {"(0)", all, 0},
      {"(6)", MF_EX_REDLIGHT, MF_EX_REDLIGHT},
      {"(-1)", MF_EX_REDLIGHT, MF_EX_REDLIGHT},
      {"(PURPLE)", MF_EX_REDLIGHT, MF_EX_REDLIGHT},
  };
  for (const auto& c : cases) {
    mobj_t* mo = Object(mrs_normal, U);
    mo->flags_ex = c.before | MF_EX_BOSS;
    P_SetMobjState(mo, ActionState(A_GlowLight, c.params, -1));
    EXPECT_EQ(mo->flags_ex, c.after | MF_EX_BOSS) << c.params;
  }
}

}  // namespace
