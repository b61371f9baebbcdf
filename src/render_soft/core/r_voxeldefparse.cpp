/*
 * Parses VOXELDEF text into voxel definitions and state mappings. Run looks at one word and passes
 * control to a definition block, a state block or the short form. Each of these reads on until a
 * word it does not know, puts that word back and returns, so the word opens the next entry; no
 * closing mark is needed. What they read goes to VX_AddVoxelDefinition, and the index it returns
 * ties states to the voxel.
 */
#include "render_soft/core/r_voxeldefparse.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "render_soft/core/r_deflisting.h"
#include "render_soft/core/r_spritestates.h"
#include "render_soft/core/r_voxeldefs.h"
#include "world/info.h"

namespace {

// Spellings with one meaning share a value. None stands for every other word, which at the top
// level is tried as a sprite name.
enum class TVoxelKeyword {
  None,
  VoxelDef,
  State,
  Offset,
  Scale,
  Frame,
  Voxel,
  Replace,
  Sprite,
  Clipped,
  AngleOffset,
  DroppedSpin,
  PlacedSpin,
  Spin
};

struct TKeywordName {
  const char* name;
  TVoxelKeyword keyword;
};

// Names must be in upper case here, since Keyword raises the token before it compares.
constexpr std::array<TKeywordName, 16> keywords = {{
    {"VOXELDEF", TVoxelKeyword::VoxelDef},
    {"VOXELDEFINITION", TVoxelKeyword::VoxelDef},
    {"STATE", TVoxelKeyword::State},
    {"OFFSET", TVoxelKeyword::Offset},
    {"SCALE", TVoxelKeyword::Scale},
    {"FRAME", TVoxelKeyword::Frame},
    {"VOXEL", TVoxelKeyword::Voxel},
    {"REPLACE", TVoxelKeyword::Replace},
    {"REPLACES", TVoxelKeyword::Replace},
    {"REPLACING", TVoxelKeyword::Replace},
    {"SPRITE", TVoxelKeyword::Sprite},
    {"CLIPPED", TVoxelKeyword::Clipped},
    {"ANGLEOFFSET", TVoxelKeyword::AngleOffset},
    {"DROPPEDSPIN", TVoxelKeyword::DroppedSpin},
    {"PLACEDSPIN", TVoxelKeyword::PlacedSpin},
    {"SPIN", TVoxelKeyword::Spin},
}};

// The state-name list: the built-in state names in state order.
int32_t StateNumForName(const std::string& upper) {
  // The comparison is exact, so the caller passes the name already in upper case.
  for (int32_t i = 0; i < NUMSTATES; i++)
    if (upper == statenames[i]) return i;
  return -1;
}

class TVoxelDefParser {
 public:
  explicit TVoxelDefParser(std::string_view text) : sc_(text) { sc_.AddIgnoreToken("="); }

  void Run() {
    while (!stopped_ && sc_.GetString()) {
      const TVoxelKeyword keyword = Keyword();
      if (keyword == TVoxelKeyword::VoxelDef) DefinitionBlock();
      else if (keyword == TVoxelKeyword::State) StateBlock();
      else ShortForm();
    }
  }

 private:
  // Classifies the current token without consuming it, so the caller can still use its text or put
  // it back.
  TVoxelKeyword Keyword() const {
    const std::string upper = UpperCaseAscii(sc_.CurrentToken());
    for (const TKeywordName& k : keywords)
      if (upper == k.name) return k.keyword;
    return TVoxelKeyword::None;
  }

  void TokenExpected() const {
    I_Warning("SC_ParseVoxelDefinition(): Token expected at line %d\r\n", sc_.Line());
  }

  // The next token, or false after the warning at the end of the text.
  bool NextToken() {
    if (sc_.GetString()) return true;
    TokenExpected();
    return false;
  }

  // The values a definition block and the short form share; false for any
  // other keyword.
  bool ReadPlacement(TVoxelKeyword keyword, voxeldef_t& def) {
    // True means the keyword was recognised, even if its value could not be read; the field then
    // keeps what it had.
    switch (keyword) {
      case TVoxelKeyword::Offset:
        if (sc_.MustGetFloat()) {
          // The value is kept in two forms: 1.5 becomes 192.0 in fixed point here and stays 1.5 in
          // floatoffset.
          def.offset = DoubleToFixed(static_cast<double>(sc_.Float()) * 128.0);
          def.floatoffset = sc_.Float();
        }
        return true;
      case TVoxelKeyword::Scale:
        if (sc_.MustGetFloat()) {
          // Zero, negative and tiny scales are raised to the minimum: 0.005 ends as 655 in fixed
          // point and 0.01 as a float.
          def.scale = std::max(FloatToFixed(sc_.Float()), VOXELDEF_MINSCALE);
          def.floatscale = std::max(sc_.Float(), VOXELDEF_MINFLOATSCALE);
        }
        return true;
      case TVoxelKeyword::Clipped:
        def.flags |= VOXELDEF_CLIPPED;
        return true;
      case TVoxelKeyword::AngleOffset:
        if (sc_.MustGetInteger()) def.angleoffset = sc_.Number();
        return true;
      case TVoxelKeyword::DroppedSpin:
        if (sc_.MustGetInteger()) def.droppedspin = sc_.Number();
        return true;
      case TVoxelKeyword::PlacedSpin:
        if (sc_.MustGetInteger()) def.placedspin = sc_.Number();
        return true;
      case TVoxelKeyword::Spin:
        // Sets both spins, so a DROPPEDSPIN or PLACEDSPIN written after it can still change one of
        // them.
        if (sc_.MustGetInteger()) def.droppedspin = def.placedspin = sc_.Number();
        return true;
      default:
        return false;
    }
  }

  // Gives each state in the list its own mapping to the voxel, at model frame 0.
  static void MapStates(int32_t voxel, const TDNumberList& list) {
    for (int32_t i = 0; i < list.Count(); i++) VX_AddVoxelStateMapping({voxel, 0, list.Get(i)});
  }

  // REPLACE SPRITE name: the definition is stored now, so values after it
  // come too late. False when the words are missing.
  bool ReplaceSprite(const voxeldef_t& def) {
    if (!NextToken()) return false;
    if (Keyword() != TVoxelKeyword::Sprite) {
      I_Warning("SC_ParseVoxelDefinition(): \"SPRITE\" expected at line %d\r\n", sc_.Line());
      return false;
    }
    if (!NextToken()) return false;
    // Copied because the name is needed after the definition is stored; its case is kept, unlike
    // the voxel's name.
    const std::string sprite = sc_.CurrentToken();
    VX_AddSpriteVoxelMapping(sprite, def.name);
    const int32_t voxel = VX_AddVoxelDefinition(def);
    const std::unique_ptr<TDNumberList> list = Info_StatesForSpriteName(sprite);
    // An unknown sprite costs just the state mappings: the definition and its mapping lines are
    // already stored.
    if (list->Count() == 0)
      I_Warning("SC_ParseVoxelDefinition(): Can not find sprite %s at line %d\r\n", sprite, sc_.Line());
    MapStates(voxel, *list);
    return true;
  }

  // Reads a voxel name, then placement values and REPLACE clauses in any order. Several REPLACE
  // clauses may follow one name; they all map to the same definition.
  void DefinitionBlock() {
    voxeldef_t def;
    if (!NextToken()) {
      stopped_ = true;
      return;
    }
    def.name = UpperCaseAscii(sc_.CurrentToken());
    while (sc_.GetString()) {
      const TVoxelKeyword keyword = Keyword();
      if (ReadPlacement(keyword, def)) continue;
      if (keyword == TVoxelKeyword::Replace) {
        // The definition read so far is still stored below.
        if (!ReplaceSprite(def)) break;
        continue;
      }
      sc_.UnGet();
      break;
    }
    // After a REPLACE the name is already in the table, so this call finds it and adds nothing. It
    // matters for a block without a complete REPLACE.
    VX_AddVoxelDefinition(def);
  }

  void StateBlock() {
    if (!NextToken()) {
      stopped_ = true;
      return;
    }
    const std::string name = UpperCaseAscii(sc_.CurrentToken());
    // The voxel starts at -1, which VX_AddVoxelStateMapping ignores, so a block that names no
    // VOXEL adds no mapping.
    voxelmapping_t mapping{-1, 0, StateNumForName(name)};
    if (mapping.state < 0) {
      I_Warning("SC_ParseVoxelDefinition(): Unknown state \"%s\" at line %d\r\n", name, sc_.Line());
      mapping.state = 0;
    }
    while (sc_.GetString()) {
      const TVoxelKeyword keyword = Keyword();
      if (keyword == TVoxelKeyword::Frame) {
        if (sc_.MustGetInteger()) mapping.frame = sc_.Number();
        continue;
      }
      if (keyword == TVoxelKeyword::Voxel) {
        // The text ended after VOXEL; the mapping is still submitted with what was read before.
        if (!NextToken()) break;
        voxeldef_t def;
        def.name = UpperCaseAscii(sc_.CurrentToken());
        // A name not yet stored gets default placement, while a known one keeps its own. A second
        // VOXEL in the block replaces the first in the mapping, though both definitions stay
        // stored.
        mapping.voxel = VX_AddVoxelDefinition(def);
        continue;
      }
      sc_.UnGet();
      break;
    }
    VX_AddVoxelStateMapping(mapping);
  }

  // sprite file [values]: the file name keeps its case.
  void ShortForm() {
    // Taken before the next token replaces it. In "POSSA poss.vox SCALE 2" this is POSSA, and the
    // states found for it decide whether the word is a sprite at all.
    const std::string sprite = sc_.CurrentToken();
    const std::unique_ptr<TDNumberList> list = Info_StatesForSpriteName(sprite);
    if (list->Count() == 0) {
      I_Warning("SC_ParseVoxelDefinition(): Unknown token \"%s\" at line %d\r\n", UpperCaseAscii(sprite),
                sc_.Line());
      // Just this one word is dropped; Run tries the following word as a new entry.
      return;
    }
    if (!NextToken()) {
      stopped_ = true;
      return;
    }
    voxeldef_t def;
    // Names are compared exactly, so "poss.vox" here and the "POSS.VOX" a definition block makes
    // of it are two definitions.
    def.name = sc_.CurrentToken();
    while (sc_.GetString()) {
      if (ReadPlacement(Keyword(), def)) continue;
      sc_.UnGet();
      break;
    }
    // Stored after the values are read, because adding the definition also loads its model from
    // them.
    MapStates(VX_AddVoxelDefinition(def), *list);
  }

  TScriptEngine sc_;
  // Set when the text ends where a name was due, which ends Run.
  bool stopped_ = false;
};

}  // namespace

void SC_ParseVoxelDefinition(std::string_view text) {
  if (devparm) R_ListDefinitionText("SC_ParseVoxelDefinition(): Parsing VOXELDEF lump:\r\n", text);
  // The parser lasts for one text, but the tables carry over, so a voxel name stored by an earlier
  // text keeps its values.
  TVoxelDefParser(text).Run();
}
