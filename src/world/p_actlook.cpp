// The appearance actions: translucency and fading, sprite flips and the
// colour of an object's light.
#include <array>
#include <string>

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "world/info_actions.h"
#include "world/info_params.h"
#include "world/p_actparams.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjvalues.h"

namespace {

// A tenth of FRACUNIT cut to a whole number, the same as PercentStep(10). Ten such steps take
// 65536 down to 6, so it is the eleventh fade out that removes an opaque object.
constexpr fixed_t DEFAULTFADESTEP = 6553;
// Ordered as the names in LightColourNumber: colour number n stands at index n - 1, so both lists
// must change together.
constexpr uint32_t LIGHTCOLOURS[] = {MF_EX_WHITELIGHT, MF_EX_REDLIGHT, MF_EX_GREENLIGHT, MF_EX_BLUELIGHT,
                                     MF_EX_YELLOWLIGHT};
constexpr uint32_t ALLLIGHTS = MF_EX_WHITELIGHT | MF_EX_REDLIGHT | MF_EX_GREENLIGHT | MF_EX_BLUELIGHT | MF_EX_YELLOWLIGHT;
constexpr int32_t NUMLIGHTCOLOURS = 5;

// Multiplies before dividing, so only the last fraction is lost: 30 gives 1966080 / 100 = 19660.
constexpr fixed_t PercentStep(int32_t percent) { return percent * FRACUNIT / 100; }

// A style word or number; -1 for what names no style, so the style stays.
int32_t StyleNumber(std::string_view text) {
  // The default -1 sends text that is no number on to the style names; a negative number goes the
  // same way.
  const int32_t number = TextToIntDef(text, -1);
  if (number >= 0) return number;
  const mobjrenderstyle_t style = ParseRenderStyle(text);
  // A parse result of mrs_normal counts only when the word really is NORMAL, in upper or lower
  // case. With any other word it means nothing was recognised and becomes -1.
  return style == mrs_normal && UpperCaseAscii(text) != "NORMAL" ? -1 : static_cast<int32_t>(style);
}

// "WHITE" 1 ... "YELLOW" 5; -1 for another name, so the light stays.
int32_t LightColourNumber(std::string_view text) {
  static constexpr std::array<const char*, NUMLIGHTCOLOURS> names = {"WHITE", "RED", "GREEN", "BLUE", "YELLOW"};
  const std::string word = UpperCaseAscii(text);
  for (int32_t i = 0; i < NUMLIGHTCOLOURS; i++)
    if (word == names[i]) return i + 1;
  return -1;
}

// The optional step entry of a fade, else the default.
fixed_t FadeStep(const mobj_t* mo) {
  // The step is optional, so the list is read without P_CheckStateParams, which would warn about a
  // state that has none.
  TCustomParamList* p = P_StateParams(mo);
  return p && p->Count() > 0 ? p->FixedVal(0) : DEFAULTFADESTEP;
}

void FadeOut(mobj_t* mo, fixed_t step) {
  // An object drawn normally starts from full opacity, whatever its alpha held before. With the 30
  // percent step it goes 45876, 26216, 6556 and is removed on the fourth call.
  if (mo->renderstyle == mrs_normal) {
    mo->renderstyle = mrs_translucent;
    mo->alpha = FRACUNIT;
  }
  mo->alpha = M_Low32(int64_t{mo->alpha} - step);
  // Removal comes last, so nothing here touches the object afterwards.
  if (mo->alpha <= 0) A_RemoveSelf(mo, nullptr, nullptr);
}

// A fade in of the fixed steps: translucent whatever the object was.
void FadeInBy(mobj_t* mo, int32_t percent) {
  mo->renderstyle = mrs_translucent;
  mo->alpha = M_AddWrap(mo->alpha, PercentStep(percent));
  // An alpha of exactly FRACUNIT stays translucent until the next call, whereas A_FadeIn already
  // turns normal at that value.
  if (mo->alpha <= FRACUNIT) return;
  mo->alpha = FRACUNIT;
  mo->renderstyle = mrs_normal;
}

void SetFlip(mobj_t* mo, bool on) {
  if (on) mo->flags3_ex |= MF3_EX_FLIPSPRITE;
  else mo->flags3_ex &= ~MF3_EX_FLIPSPRITE;
}

// The random flips act when the chance is below the draw.
void RandomFlip(mobj_t* mo, bool on) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  // A larger entry makes the change rarer: with 200, a draw of 201 acts and a draw of 200 does
  // not.
  if (P_StateParams(mo)->IntVal(0) < P_Random()) SetFlip(mo, on);
}

}  // namespace

void A_SetTranslucent(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  TCustomParamList* p = P_StateParams(mo);
  const fixed_t alpha = p->FixedVal(0);
  // Both ends of the range use the normal style: zero or less marks the object with MF_SHADOW,
  // FRACUNIT or more clears that flag. Values between are stored as they are, and a style other
  // than normal is kept.
  if (alpha <= 0) {
    mo->renderstyle = mrs_normal;
    mo->flags |= MF_SHADOW;
    mo->alpha = 0;
  } else if (alpha > FRACUNIT - 1) {
    mo->renderstyle = mrs_normal;
    mo->flags &= ~MF_SHADOW;
    mo->alpha = FRACUNIT;
  } else {
    mo->alpha = alpha;
    if (mo->renderstyle == mrs_normal) mo->renderstyle = mrs_translucent;
  }
  // The second entry is optional. A valid style overrides the one chosen above and drops
  // MF_SHADOW, while the alpha set above remains.
  if (p->Count() < 2) return;
  const int32_t style = P_ResolveEntry(p, 1, StyleNumber);
  if (style < mrs_normal || style > mrs_subtract) return;
  mo->renderstyle = static_cast<uint8_t>(style);
  mo->flags &= ~MF_SHADOW;
}

void A_FadeOut(mobj_t* mo, player_t*, pspdef_t*) { FadeOut(mo, FadeStep(mo)); }
void A_FadeOut10(mobj_t* mo, player_t*, pspdef_t*) { FadeOut(mo, PercentStep(10)); }
void A_FadeOut20(mobj_t* mo, player_t*, pspdef_t*) { FadeOut(mo, PercentStep(20)); }
void A_FadeOut30(mobj_t* mo, player_t*, pspdef_t*) { FadeOut(mo, PercentStep(30)); }

void A_FadeIn(mobj_t* mo, player_t*, pspdef_t*) {
  // Normal objects are already opaque and are left alone, unlike in FadeInBy, which makes them
  // translucent first.
  if (mo->renderstyle == mrs_normal) return;
  mo->alpha = M_AddWrap(mo->alpha, FadeStep(mo));
  if (mo->alpha <= FRACUNIT - 1) return;
  mo->renderstyle = mrs_normal;
  mo->alpha = FRACUNIT;
}

void A_FadeIn10(mobj_t* mo, player_t*, pspdef_t*) { FadeInBy(mo, 10); }
void A_FadeIn20(mobj_t* mo, player_t*, pspdef_t*) { FadeInBy(mo, 20); }
void A_FadeIn30(mobj_t* mo, player_t*, pspdef_t*) { FadeInBy(mo, 30); }

void A_RandomFlipSprite(mobj_t* mo, player_t*, pspdef_t*) { RandomFlip(mo, true); }
void A_RandomNoFlipSprite(mobj_t* mo, player_t*, pspdef_t*) { RandomFlip(mo, false); }

void A_ChangeSpriteFlip(mobj_t* mo, player_t*, pspdef_t*) {
  TCustomParamList* p = P_StateParams(mo);
  // A missing or empty list flips without a random draw; the order of the tests keeps the entry
  // from being read when there is none.
  const bool always = p == nullptr || p->Count() == 0 || p->BoolVal(0);
  if (!always && P_ExtRandom() >= p->IntVal(0)) return;
  // Toggles, so a second call undoes the first, whereas RandomFlip sets or clears the flag
  // outright.
  mo->flags3_ex ^= MF3_EX_FLIPSPRITE;
}

void A_GlowLight(mobj_t* mo, player_t*, pspdef_t*) {
  if (!P_CheckStateParams(mo, 1, PARAMS_ATLEAST)) return;
  const int32_t colour = P_ResolveEntry(P_StateParams(mo), 0, LightColourNumber);
  if (colour < 0 || colour > NUMLIGHTCOLOURS) return;
  // All colours are cleared first so that at most one stays set. Colour 0 therefore just puts the
  // light out, and "GREEN", number 3, sets LIGHTCOLOURS[2].
  mo->flags_ex &= ~ALLLIGHTS;
  if (colour > 0) mo->flags_ex |= LIGHTCOLOURS[colour - 1];
}
