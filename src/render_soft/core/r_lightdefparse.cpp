/*
 * Reads a light text in two passes. The first takes the whole text as one token stream, stores the
 * lights through R_AddLightDefinition and notes whether an OBJECT token turned up. Only then does
 * the second pass go through the same text line by line, where OBJECT sets the current object and
 * FRAME adds a pair of object and light index to the matching states. The order matters: FRAME
 * looks its light up by name, so the lights must be stored first, and a FRAME line may therefore
 * stand above the light it names.
 */
#include "render_soft/core/r_lightdefparse.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/sc_engine.h"
#include "render_soft/core/r_deflisting.h"
#include "render_soft/core/r_lightdefs.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/info_owners.h"

namespace {

enum class TLightKeyword {
  None,
  Object,
  Color,
  Color2,
  Size,
  Size2,
  Interval,
  ColorInterval,
  Chance,
  ColorChance,
  Offset,
  Offset2,
  RandomOffset
};

struct TKeywordName {
  const char* name;
  TLightKeyword keyword;
};

// Several spellings share one keyword, and a whole upper-cased token has to match. The array size
// must equal the number of rows: a larger one would leave null names for Keyword() to compare
// with.
constexpr std::array<TKeywordName, 21> keywords = {{
    {"OBJECT", TLightKeyword::Object},
    {"COLOR", TLightKeyword::Color},
    {"COLOR1", TLightKeyword::Color},
    {"PRIMARYCOLOR", TLightKeyword::Color},
    {"COLOR2", TLightKeyword::Color2},
    {"SECONDARYCOLOR", TLightKeyword::Color2},
    {"SIZE", TLightKeyword::Size},
    {"SIZE1", TLightKeyword::Size},
    {"PRIMARYSIZE", TLightKeyword::Size},
    {"SIZE2", TLightKeyword::Size2},
    {"SECONDARYSIZE", TLightKeyword::Size2},
    {"INTERVAL", TLightKeyword::Interval},
    {"COLORINTERVAL", TLightKeyword::ColorInterval},
    {"CHANCE", TLightKeyword::Chance},
    {"COLORCHANCE", TLightKeyword::ColorChance},
    {"OFFSET", TLightKeyword::Offset},
    {"OFFSET1", TLightKeyword::Offset},
    {"PRIMARYOFFSET", TLightKeyword::Offset},
    {"OFFSET2", TLightKeyword::Offset2},
    {"SECONDARYOFFSET", TLightKeyword::Offset2},
    {"RANDOMOFFSET", TLightKeyword::RandomOffset},
}};

struct TKindName {
  const char* name;
  uint8_t kind;
};

constexpr std::array<TKindName, 4> kinds = {{
    {"POINTLIGHT", LIGHT_POINT},
    {"FLICKERLIGHT", LIGHT_FLICKER},
    {"FLICKERLIGHT2", LIGHT_FLICKER},
    {"PULSELIGHT", LIGHT_PULSE},
}};

// An unknown OBJECT name: its FRAME lines attach nothing.
constexpr int32_t kUnknownObject = -2;

// Round(1 / v x 65536 x 35) for v > 0, the value kept otherwise.
void ReadInterval(float v, int32_t& out) {
  // 35 gives 65536, one tic in 16.16; 1 gives 2293760, 35 tics. Zero or less leaves the new
  // record's 0, which the animation takes as no interval.
  if (v > 0) out = static_cast<int32_t>(M_RoundExtended(1.0L / v * 65536 * 35));
}

int32_t ChanceOf(float v) {
  // 0.2 becomes 51; 1.5 would be above the range and is held at 255, a negative value at 0.
  return static_cast<int32_t>(std::clamp<long double>(M_RoundExtended(static_cast<long double>(v) * 255), 0, 255));
}

class TLightPass {
 public:
  TLightPass(std::string_view text, float divisor) : sc_(text), divisor_(divisor) {}

  // True when the text names OBJECT anywhere.
  bool Run() {
    // Tokens that are neither OBJECT nor a light kind are passed over, so the FRAME lines do no
    // harm here.
    while (sc_.GetString()) {
      if (Keyword() == TLightKeyword::Object) {
        objects_ = true;
        continue;
      }
      const std::string upper = UpperCaseAscii(sc_.CurrentToken());
      for (const TKindName& k : kinds)
        if (upper == k.name && !Definition(k.kind)) return objects_;
    }
    return objects_;
  }

 private:
  TLightKeyword Keyword() const {
    const std::string upper = UpperCaseAscii(sc_.CurrentToken());
    for (const TKeywordName& k : keywords)
      if (upper == k.name) return k.keyword;
    return TLightKeyword::None;
  }

  void Floats(float* out) {
    // A component that can't be read keeps its former value, and the next one is still tried.
    for (int32_t i = 0; i < 3; i++)
      if (sc_.MustGetFloat()) out[i] = sc_.Float();
  }
  // A written length in the units kept.
  float Length() const { return static_cast<float>(sc_.Number()) / divisor_; }
  void Integers(float* out) {
    // Whole numbers, scaled by Length(): a written 64 is kept as 64 with divisor 1 and as 0.5 with
    // divisor 128.
    for (int32_t i = 0; i < 3; i++)
      if (sc_.MustGetInteger()) out[i] = Length();
  }

  // False when the text ends before the name.
  bool Definition(uint8_t kind) {
    lightdef_t d = R_NewLightDefinition(kind);
    if (!sc_.GetString()) {
      I_Warning("SC_ParceDynamicLight(): Token expected at line %d\r\n", sc_.Line());
      return false;
    }
    d.name = UpperCaseAscii(sc_.CurrentToken()).substr(0, LIGHTDEF_NAMESIZE);
    // Properties are taken until a token is not one. That token goes back to the stream, because
    // it may be the next light kind or the OBJECT that Run() has to see.
    while (sc_.GetString()) {
      if (!Property(Keyword(), d)) {
        sc_.UnGet();
        break;
      }
    }
    // A name already in the table is not replaced; the new record is added behind it, and lookups
    // find the newest.
    R_AddLightDefinition(d);
    return true;
  }

  bool Property(TLightKeyword keyword, lightdef_t& d) {
    switch (keyword) {
      case TLightKeyword::Color:
        Floats(d.color1);
        // The primary colour also fills the secondary, so a light with one colour does not change.
        // COLOR2 must therefore follow COLOR in the text, or it is overwritten here.
        std::copy(d.color1, d.color1 + 3, d.color2);
        return true;
      case TLightKeyword::Color2: Floats(d.color2); return true;
      case TLightKeyword::Size:
        // Sets both sizes, with the same rule of order for SIZE2.
        if (sc_.MustGetInteger()) d.size1 = d.size2 = Length();
        return true;
      case TLightKeyword::Size2:
        if (sc_.MustGetInteger()) d.size2 = Length();
        return true;
      case TLightKeyword::Interval:
        if (sc_.MustGetFloat()) ReadInterval(sc_.Float(), d.interval);
        return true;
      case TLightKeyword::ColorInterval:
        if (sc_.MustGetFloat()) ReadInterval(sc_.Float(), d.colorinterval);
        return true;
      case TLightKeyword::Chance:
        if (sc_.MustGetFloat()) d.chance = ChanceOf(sc_.Float());
        return true;
      case TLightKeyword::ColorChance:
        if (sc_.MustGetFloat()) d.colorchance = ChanceOf(sc_.Float());
        return true;
      case TLightKeyword::Offset:
        Integers(d.offset1);
        // The same again for offsets: OFFSET2 counts only when it comes after OFFSET.
        std::copy(d.offset1, d.offset1 + 3, d.offset2);
        return true;
      case TLightKeyword::Offset2: Integers(d.offset2); return true;
      case TLightKeyword::RandomOffset: d.randomoffset = true; return true;
      // OBJECT and unknown words end the definition.
      default: return false;
    }
  }

  TScriptEngine sc_;
  float divisor_;
  bool objects_ = false;
};

// Carries the current object from line to line, so one OBJECT serves the FRAME lines below it
// until the next OBJECT.
class TOwnerPass {
 public:
  void Run(std::string_view text) {
    TDStringList lines;
    lines.SetTextStr(text);
    // One flag per state, cleared for each text; Attach() indexes it with numbers below numstates.
    touched_.assign(static_cast<size_t>(std::max(numstates, 0)), false);
    for (int32_t i = 0; i < lines.Count(); i++) {
      // Upper-casing the whole line lets the plain comparisons below match keywords written in any
      // case.
      line_ = UpperCaseAscii(TrimText(lines.Get(i)));
      number_ = i + 1;
      // Braces only separate tokens here; a line read on its own would
      // count a block's closing brace as unmatched and warn.
      std::string tokens = line_;
      std::replace_if(tokens.begin(), tokens.end(), [](char c) { return c == '{' || c == '}'; }, ' ');
      // A scanner per line keeps a FRAME with too few words from taking tokens of the next line.
      TScriptEngine sc(tokens);
      if (!sc.GetString()) continue;
      if (sc.CurrentToken() == "OBJECT") Object(sc);
      else if (sc.CurrentToken() == "FRAME") Frame(sc);
    }
  }

 private:
  void Object(TScriptEngine& sc) {
    if (!sc.MustGetString()) return;
    const std::string name = sc.CurrentToken();
    // An explicit -1 is valid and kept apart from kUnknownObject, whose FRAME lines are dropped.
    if (name == "-1") {
      object_ = -1;
      return;
    }
    object_ = Info_GetMobjNumForName(name);
    if (object_ < 0) {
      I_Warning("SC_ParceDynamicLight(): Unknown object \"%s\" at line %d\r\n", name, number_);
      object_ = kUnknownObject;
    }
  }

  void Frame(TScriptEngine& sc) {
    sc.MustGetString();
    const std::string sprite = sc.CurrentToken();
    sc.MustGetString();
    const std::string word = sc.CurrentToken();
    sc.MustGetString();
    const std::string lightname = sc.CurrentToken();
    if (word != "LIGHT") {
      I_Warning("SC_ParceDynamicLight(): Unknown token %s at line %d\r\n", word, number_);
      return;
    }
    const int32_t light = R_FindLightDefinition(lightname);
    if (light < 0) {
      I_Warning("SC_ParceDynamicLight(): Unknown light %s at line %d\r\n", lightname, number_);
      return;
    }
    // The first four characters name the sprite and the fifth is the frame letter: BAL1C means
    // sprite BAL1, frame 2. With four characters the frame becomes -1, which matches every frame.
    const int32_t spritenum = sprite.size() < 4 ? -1 : Info_CheckSpriteNumForName(sprite.substr(0, 4));
    if (spritenum < 0) {
      I_Warning("SC_ParceDynamicLight(): Unknown sprite %s at line %d\r\n", sprite, number_);
      return;
    }
    // Tested after the light and the sprite, so that mistakes in those are still reported under an
    // unknown object.
    if (object_ == kUnknownObject) return;
    const int32_t frame = sprite.size() > 4 ? sprite[4] - 'A' : -1;
    const std::unique_ptr<TDNumberList> candidates(Info_GetMobjStates(object_));
    bool matched = Attach(candidates.get(), spritenum, frame, light);
    // When none of the object's own states match, all states are tried. An empty list needs no
    // second try, since Attach() has already gone over every state for it.
    if (!matched && candidates->Count() > 0) matched = Attach(nullptr, spritenum, frame, light);
    if (matched) return;
    if (object_ < 0)
      I_Warning("SC_ParceDynamicLight(): Can not determine light owner, line %d: \"%s\",\r\n", number_, line_);
    else
      I_Warning("SC_ParceDynamicLight(): Can not determine light for object \"%s\", line %d: \"%s\",\r\n",
                Info_GetMobjName(object_), number_, line_);
  }

  // Over the listed states, or every state for none or an empty list.
  bool Attach(const TDNumberList* list, int32_t sprite, int32_t frame, int32_t light) {
    const bool all = !list || list->Count() == 0;
    const int32_t count = all ? numstates : list->Count();
    bool matched = false;
    for (int32_t i = 0; i < count; i++) {
      const int32_t s = all ? i : list->Get(i);
      if (s < 0 || s >= numstates) continue;
      state_t& st = states[s];
      // The mask drops bit 15 of the state's frame, so 0x8002 still matches letter C.
      if (st.sprite != sprite || (frame >= 0 && (st.frame & 0x7FFF) != frame)) continue;
      matched = true;
      // Lists are made on first use; R_FreeLightDefinitions deletes them.
      if (!st.dlights) st.dlights = new T2DNumberList;
      if (!touched_[s]) {
        // Set before the purge, so that further FRAME lines of this text add to the state instead
        // of removing what it has just added. The purge counts down because Delete moves the later
        // entries, and object -1 skips it.
        touched_[s] = true;
        // A later text replaces an earlier one's lights of this type here.
        for (int32_t j = st.dlights->Count() - 1; object_ >= 0 && j >= 0; j--)
          if (st.dlights->Get(j).x == object_) st.dlights->Delete(j);
      }
      st.dlights->Add(object_, light);
    }
    return matched;
  }

  std::vector<bool> touched_;
  std::string line_;
  int32_t number_ = 0;
  int32_t object_ = -1;
};

}  // namespace

void SC_ParceDynamicLight(std::string_view text, float divisor) {
  if (devparm) R_ListDefinitionText("SC_ParceDynamicLight(): Parsing light definitions\r\n", text);
  if (TLightPass(text, divisor).Run()) TOwnerPass().Run(text);
}
