/*
 * Cycles flats and wall textures by pointing each picture of a range at another one of the same
 * range. P_InitPicAnims builds the list from the ANIMATED lump or, without one, from the built-in
 * table, and must run before the others have anything to work on. P_AnimatePicAnims derives every
 * translation from the time it is given, so it keeps no step counter.
 */
#include <iterator>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "resources/m_lebytes.h"
#include "resources/w_wad.h"
#include "world/p_animdefs.h"
#include "world/p_lumpbytes.h"
#include "world/r_texturenames.h"

namespace {

// One byte for the kind, two name fields of 9 and a four-byte speed: 1 + 9 + 9 + 4. The names
// start at bytes 1 and 10, the speed at 19.
constexpr int32_t ANIMATED_RECORD = 23;
constexpr int32_t NAME_FIELD = 9;
constexpr int32_t BUILTIN_SPEED = 8;

struct animdefinition_t {
  bool istexture;
  // The last picture comes before the first, in the order of the lump's records; swapping them
  // would reverse each range.
  std::string last, first;
  int32_t speed;
};

const animdefinition_t BUILTIN_ANIMS[] = {
    {false, "NUKAGE3", "NUKAGE1", BUILTIN_SPEED},   {false, "FWATER4", "FWATER1", BUILTIN_SPEED},
    {false, "SWATER4", "SWATER1", BUILTIN_SPEED},   {false, "LAVA4", "LAVA1", BUILTIN_SPEED},
    {false, "BLOOD3", "BLOOD1", BUILTIN_SPEED},     {false, "RROCK08", "RROCK05", BUILTIN_SPEED},
    {false, "SLIME04", "SLIME01", BUILTIN_SPEED},   {false, "SLIME08", "SLIME05", BUILTIN_SPEED},
    {false, "SLIME12", "SLIME09", BUILTIN_SPEED},   {true, "BLODGR4", "BLODGR1", BUILTIN_SPEED},
    {true, "SLADRIP3", "SLADRIP1", BUILTIN_SPEED},  {true, "BLODRIP4", "BLODRIP1", BUILTIN_SPEED},
    {true, "FIREWALL", "FIREWALA", BUILTIN_SPEED},  {true, "GSTFONT3", "GSTFONT1", BUILTIN_SPEED},
    {true, "FIRELAVA", "FIRELAV3", BUILTIN_SPEED},  {true, "FIREMAG3", "FIREMAG1", BUILTIN_SPEED},
    {true, "FIREBLU2", "FIREBLU1", BUILTIN_SPEED},  {true, "ROCKRED3", "ROCKRED1", BUILTIN_SPEED},
    {true, "BFALL4", "BFALL1", BUILTIN_SPEED},      {true, "SFALL4", "SFALL1", BUILTIN_SPEED},
    {true, "WFALL4", "WFALL1", BUILTIN_SPEED},      {true, "DBRAIN4", "DBRAIN1", BUILTIN_SPEED},
};

std::vector<anim_t> anims;

// The lump's whole records up to the first of speed 0.
std::vector<animdefinition_t> LumpAnims(int32_t lump) {
  const TLumpRecords records = P_ReadLumpRecords(lump, ANIMATED_RECORD);
  std::vector<animdefinition_t> defs;
  for (int32_t i = 0; i < records.count; i++) {
    const uint8_t* record = records.At(i);
    animdefinition_t def{record[0] != 0, P_RecordName(record + 1), P_RecordName(record + 1 + NAME_FIELD),
                         GetLE32(record + 1 + 2 * NAME_FIELD)};
    // Ending here also keeps a zero speed out of the division in P_AnimatePicAnims.
    if (def.speed == 0) break;
    defs.push_back(def);
  }
  return defs;
}

// The range of a definition; false when its first picture is missing.
bool MakeRange(const animdefinition_t& def, anim_t& anim) {
  anim.istexture = def.istexture;
  anim.speed = def.speed;
  if (def.istexture) {
    if (R_FindTextureNumForName(def.first) < 0) return false;
    anim.picnum = R_TextureNumForName(def.last);
    anim.basepic = R_TextureNumForName(def.first);
    // Both ends count: textures numbered 20 to 23 give 4. The pictures between are taken by
    // number, never by name, so their order matters.
    anim.numpics = anim.picnum - anim.basepic + 1;
    return true;
  }
  const int32_t firstlump = W_CheckNumForName(def.first);
  if (firstlump < 0) return false;
  const int32_t lastlump = W_CheckNumForName(def.last);
  anim.picnum = R_FlatNumForName(def.last);
  anim.basepic = R_FlatNumForName(def.first);
  // Flats are counted by lump number, so those of one cycle must lie next to each other.
  anim.numpics = lastlump - firstlump + 1;
  return true;
}

}  // namespace

void P_InitPicAnims() {
  anims.clear();
  const int32_t lump = W_CheckNumForName("ANIMATED");
  const std::vector<animdefinition_t> defs =
      lump >= 0 ? LumpAnims(lump) : std::vector<animdefinition_t>(std::begin(BUILTIN_ANIMS), std::end(BUILTIN_ANIMS));
  for (const animdefinition_t& def : defs) {
    anim_t anim{};
    if (!MakeRange(def, anim)) continue;
    // A last picture numbered before the first gives a count below 2 and ends here as well.
    if (anim.numpics < 2) I_Error("P_InitPicAnims(): bad cycle from %s to %s", def.first, def.last);
    if (!anim.istexture) {
      const int32_t firstlump = W_CheckNumForName(def.first);
      for (int32_t l = firstlump; l < firstlump + anim.numpics; l++) R_FlatNumForLump(l);
    }
    anims.push_back(anim);
  }
}

int32_t P_NumPicAnims() { return static_cast<int32_t>(anims.size()); }

// An index out of range throws; a negative one turns into a huge size_t and does the same.
const anim_t& P_PicAnim(int32_t index) { return anims.at(static_cast<size_t>(index)); }

void P_AnimatePicAnims(int32_t time) {
  for (const anim_t& anim : anims) {
    // Whole division holds each picture for speed units of time. With speed 8 and time 8 the step
    // is 1, and a range of 3 from picture 10 shows 12, 10, 11 in place of 10, 11, 12.
    const int32_t step = time / anim.speed;
    for (int32_t i = anim.basepic; i < anim.basepic + anim.numpics; i++) {
      // A speed below 0 from a bad lump must not step below the range.
      const int32_t picture = anim.basepic + ((i + step) % anim.numpics + anim.numpics) % anim.numpics;
      if (anim.istexture) R_SetTextureTranslation(i, picture);
      else R_SetFlatTranslation(i, picture);
    }
  }
}
