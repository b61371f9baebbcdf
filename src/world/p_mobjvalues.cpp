/*
 * Turns render-style text into a style number and works out an object's effective gravity and
 * damage. The results are computed on each call from the object, its sector and its type's entry
 * in mobjinfo, and nothing is stored.
 */
#include "world/p_mobjvalues.h"

#include <string>

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_defaults.h"
#include "Base/m_strings.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_mobjflags.h"

namespace {

// The position is the style number, so the order must match mobjrenderstyle_t.
const char* const renderstylewords[NUMMOBJRENDERSTYLES] = {"NORMAL", "TRANSLUCENT", "ADD", "SUBTRACT"};

}  // namespace

const std::span<const char* const> RenderStyleWords(renderstylewords);

mobjrenderstyle_t ParseRenderStyle(std::string_view text) {
  // Text that is no number gives -1 and goes on to the words; so does a number out of range, and
  // "7" ends as normal.
  const int32_t number = TextToIntDef(text, -1);
  if (number >= 0 && number < NUMMOBJRENDERSTYLES) return static_cast<mobjrenderstyle_t>(number);
  const std::string word = UpperCaseAscii(text);
  if (word == "ADDITIVE" || word == "ADD") return mrs_add;
  if (word == "SUB" || word == "SUBTRACT" || word == "SUBTRACTIVE") return mrs_subtract;
  for (size_t i = 0; i < RenderStyleWords.size(); i++)
    if (word == RenderStyleWords[i]) return static_cast<mobjrenderstyle_t>(i);
  return mrs_normal;
}

fixed_t P_GetSectorGravity(const sector_t* sector) { return sector->Gravity; }

fixed_t MObj_GetGravity(const mobj_t* mo) {
  // An object not linked into the map has no sector: normal gravity there.
  const fixed_t sectorgravity =
      mo->subsector && mo->subsector->Sector ? P_GetSectorGravity(mo->subsector->Sector) : FRACUNIT;
  // Both factors are 16.16: half gravity on an object of factor one half gives 16384, a quarter.
  return FixedMulFloor(sectorgravity, mo->gravity);
}

int32_t MObj_GetDamage(const mobj_t* mo) {
  const mobjinfo_t& info = mobjinfo[mo->type];
  if (P_LocalRuleOn(g_vanillaplayerweapondamage) && (mo->flags3_ex & MF3_EX_USEALTDAMAGE) != 0)
    return info.MissileAltDamage;
  return info.Damage;
}
