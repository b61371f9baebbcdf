/*
 * Holds the table of lights, fills it from lumps and archive files, and works out each light's
 * values when asked. Each text passes through the preprocessor to the parser, which comes back
 * here to create, store and find records. The states' light lists hold indices into the table, so
 * both are emptied together. Animation keeps its result in the record and uses lastupdate to avoid
 * recomputing it within the same tic, or the same second for flicker lights.
 */
#include "render_soft/core/r_lightdefs.h"

#include <algorithm>

#include "Base/m_defaults.h"
#include "Base/m_lists.h"
#include "Base/m_random.h"
#include "Base/m_strings.h"
#include "Base/sc_preprocess.h"
#include "render_soft/core/r_lightdefparse.h"
#include "resources/pak_manager.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/info.h"
#include "world/p_ticker.h"

std::vector<lightdef_t> lightdefs;
int32_t lightrandomcursor = 0;

namespace {

constexpr size_t kFirstCapacity = 32;

// The animation period's position: ((T x 65536 + phase) x 65536) / v. In 64
// bits, so that it neither wraps after 32768 tics nor saturates.
int64_t Position(const lightdef_t& d, int32_t interval) {
  // The phase adds less than one tic. With phase 0 and an interval of 2293760 (35 tics), level
  // time 70 gives 131072, two periods in 16.16. The interval must not be zero; callers test that
  // first.
  return ((int64_t{leveltime} * 65536 + d.phase) * 65536) / interval;
}

uint8_t LightRandom() { return M_CursorRandom(lightrandomcursor); }

void Copy3(float* out, const float* in) { std::copy(in, in + 3, out); }

// By chance (a fresh draw below it picks the primary), else by interval
// (odd period positions pick the primary), else the primary.
bool FlickerPicksPrimary(const lightdef_t& d, int32_t chance, int32_t interval) {
  // A chance hides the interval when both are set. Even at 255 a draw of 255 picks the secondary.
  if (chance > 0) return LightRandom() < chance;
  if (interval > 0) return (Position(d, interval) & 1) != 0;
  return true;
}

// The fraction of the period passed, or -1 when the pulse has no interval.
float PulseFraction(const lightdef_t& d, int32_t interval) {
  if (interval <= 0) return -1;
  return static_cast<float>(Position(d, interval) % interval) / static_cast<float>(interval);
}

// h is the weight of a: 0.25 between 8 and 4 gives 5, and 0 gives b.
float Mix(float h, float a, float b) { return h * a + (1 - h) * b; }

void UpdateOffset(lightdef_t& d, bool first) {
  if (d.randomoffset) {
    for (int32_t i = 0; i < 3; i++) {
      // One draw per axis: 255 gives offset1, 0 gives offset2, and 51 between 10 and 0 gives 2.
      const float r = LightRandom();
      d.current.offset[i] = (r * d.offset1[i] + (255 - r) * d.offset2[i]) / 255;
    }
  } else if (first) {
    Copy3(d.current.offset, d.offset1);
  }
}

void AnimatePoint(lightdef_t& d) {
  const bool first = d.lastupdate == -1;
  // Colour and size of a point light do not vary, so they are copied once; only a random offset
  // changes later.
  if (first) {
    Copy3(d.current.color, d.color1);
    d.current.size = d.size1;
    UpdateOffset(d, true);
  } else if (leveltime != d.lastupdate) {
    UpdateOffset(d, false);
  }
  d.lastupdate = leveltime;
}

void AnimateFlicker(lightdef_t& d) {
  // Here lastupdate counts whole seconds, not tics as in the other two kinds: tics 35 to 69 are
  // all second 1.
  const int32_t second = leveltime / 35;
  if (second == d.lastupdate) return;
  const bool first = d.lastupdate == -1;
  // Colour, size and offset draw in this order from one shared cursor; moving a step changes the
  // values the others get.
  Copy3(d.current.color, FlickerPicksPrimary(d, d.colorchance, d.colorinterval) ? d.color1 : d.color2);
  d.current.size = FlickerPicksPrimary(d, d.chance, d.interval) ? d.size1 : d.size2;
  UpdateOffset(d, first);
  d.lastupdate = second;
}

void AnimatePulse(lightdef_t& d) {
  if (d.lastupdate == leveltime) return;
  const bool first = d.lastupdate == -1;
  // Without an interval the fraction is -1 and the chance decides, drawn anew each tic.
  if (const float h = PulseFraction(d, d.colorinterval); h >= 0) {
    for (int32_t i = 0; i < 3; i++) d.current.color[i] = Mix(h, d.color1[i], d.color2[i]);
  } else {
    const bool primary = d.colorchance <= 0 || LightRandom() < d.colorchance;
    Copy3(d.current.color, primary ? d.color1 : d.color2);
  }
  if (const float h = PulseFraction(d, d.interval); h >= 0) d.current.size = Mix(h, d.size1, d.size2);
  else d.current.size = d.chance <= 0 || LightRandom() < d.chance ? d.size1 : d.size2;
  UpdateOffset(d, first);
  d.lastupdate = leveltime;
}

void ParseLumps(const char* name, float divisor) {
  const name8_t wanted = stringtochar8(name);
  // Every lump of the name is read, in ascending order, not just the last.
  for (int32_t lump = 0; lump < W_NumLumps(); lump++)
    if (W_GetNameForNum(lump) == wanted) SC_DoParseDynamicLight(W_TextLumpNum(lump), divisor);
}

void ParseFiles(const char* name, float divisor) {
  PAK_ForEachTextFile(name, [divisor](const std::string& text) { SC_DoParseDynamicLight(text, divisor); });
}

}  // namespace

void R_InitDynamicLights() {
  // Must come first, or a second start would add to the old lights and state lists.
  R_FreeLightDefinitions();
  SC_ParseDynamicLightLumps();
}

void SC_ParseDynamicLightLumps(float divisor) {
  // The order sets precedence: a later text wins a name lookup and replaces an object's lights on
  // the states it touches.
  ParseLumps("LIGHTDEF", divisor);
  if (gldefs_as_lightdef) ParseLumps("GLDEFS", divisor);
  ParseFiles("LIGHTDEF", divisor);
  ParseFiles("LIGHTDEF.txt", divisor);
  if (gldefs_as_lightdef) {
    ParseFiles("GLDEFS", divisor);
    ParseFiles("GLDEFS.txt", divisor);
  }
}

void SC_DoParseDynamicLight(std::string_view text, float divisor) {
  std::string expanded;
  SC_Preprocess(text, false, expanded);
  SC_ParceDynamicLight(expanded, divisor);
}

void R_FreeLightDefinitions() {
  // The swap gives the memory back too, which clear() need not do.
  std::vector<lightdef_t>().swap(lightdefs);
  for (int32_t i = 0; states && i < numstates; i++) {
    delete states[i].dlights;
    states[i].dlights = nullptr;
  }
}

int32_t R_AddLightDefinition(const lightdef_t& def) {
  // Grows by a quarter, from 32 records.
  if (lightdefs.size() == lightdefs.capacity())
    lightdefs.reserve(std::max(kFirstCapacity, lightdefs.capacity() + lightdefs.capacity() / 4));
  lightdefs.push_back(def);
  lightdefs.back().name = UpperCaseAscii(def.name.substr(0, LIGHTDEF_NAMESIZE));
  return static_cast<int32_t>(lightdefs.size()) - 1;
}

int32_t R_FindLightDefinition(std::string_view name) {
  const std::string upper = UpperCaseAscii(name);
  // Backwards, so that a redefined name finds its newest record.
  for (int32_t i = static_cast<int32_t>(lightdefs.size()) - 1; i >= 0; i--)
    if (lightdefs[i].name == upper) return i;
  return -1;
}

lightdef_t R_NewLightDefinition(uint8_t kind) {
  lightdef_t d{};
  d.kind = kind;
  d.lastupdate = -1;
  // Drawn in its own statement because the operands of | have no fixed order. Draws 0x12 and 0x34
  // give 0x1234.
  const int32_t high = LightRandom();
  d.phase = high << 8 | LightRandom();
  return d;
}

const lightvalues_t* R_AnimateLightDefinition(int32_t index) {
  // The index is not checked, so a -1 from R_FindLightDefinition must not get here.
  lightdef_t& d = lightdefs[index];
  d.drawn = 0;
  if (d.kind == LIGHT_FLICKER) AnimateFlicker(d);
  else if (d.kind == LIGHT_PULSE) AnimatePulse(d);
  else AnimatePoint(d);
  // Points into the table: valid until a definition is added or the table is freed.
  return &d.current;
}
