#include "world/p_mobjvalues.h"

#include <string>

#include "Base/m_fixed.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"

namespace {

const char* const renderstylewords[NUMMOBJRENDERSTYLES] = {"NORMAL", "TRANSLUCENT", "ADD", "SUBTRACT"};

}  // namespace

const std::span<const char* const> RenderStyleWords(renderstylewords);

mobjrenderstyle_t ParseRenderStyle(std::string_view text) {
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
  return FixedMulFloor(sectorgravity, mo->gravity);
}
