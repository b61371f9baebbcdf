/*
 * Builds the table of seg-loop members and fills segloopfunc, the eight slots a frame uses, from
 * one group of it. R_DetectLargeMap measures the level and leaves its answer in LargeHeightRange;
 * R_SelectSegLoops combines that with the video settings, so it has to run again after either
 * changes. The seg_ variables are the state shared between the wall-range set-up and the loops.
 * Names are built in the same order as the members, which lets the two lookups translate by index.
 */
#include "render_soft/r_segloops.h"

#include <string>
#include <string_view>

#include "Base/m_defaults.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_segloop.h"
#include "world/p_level.h"

int32_t seg_x = 0;
int32_t seg_stopx = 0;
int64_t seg_topfrac = 0, seg_bottomfrac = 0, seg_pixhigh = 0, seg_pixlow = 0;
int32_t seg_topstep = 0, seg_bottomstep = 0, seg_pixhighstep = 0, seg_pixlowstep = 0;
fixed_t seg_scale = 0, seg_scalestep = 0;
double seg_topfracf = 0, seg_bottomfracf = 0, seg_pixhighf = 0, seg_pixlowf = 0, seg_scalef = 0;
double seg_topstepf = 0, seg_bottomstepf = 0, seg_pixhighstepf = 0, seg_pixlowstepf = 0, seg_scalestepf = 0;
// seg_heightunit is 1 << seg_heightbits; R_SetWallHeightPrecision and R_ResetWallRanges set the
// two together.
int32_t seg_heightbits = 12;
int32_t seg_heightunit = 1 << 12;
angle_t seg_centerangle = 0;
fixed_t seg_offset = 0;
uint8_t** seg_walllights = nullptr;
uint8_t** seg_lowerwalllights = nullptr;
int32_t seg_lowerlightlevel = 0;
bool seg_segtextured = false, seg_markceiling = false, seg_markfloor = false, seg_maskedtexture = false;
int32_t seg_midtexture = 0, seg_toptexture = 0, seg_bottomtexture = 0;
fixed_t seg_midtexturemid = 0, seg_toptexturemid = 0, seg_bottomtexturemid = 0;
int32_t seg_midtextureheight = 0, seg_toptextureheight = 0, seg_bottomtextureheight = 0;
DrawerId seg_midcolfunc = DrawerId::None, seg_topcolfunc = DrawerId::None, seg_bottomcolfunc = DrawerId::None;
visplane_t* seg_ceilingplane = nullptr;
visplane_t* seg_floorplane = nullptr;
int16_t* seg_maskedtexturecol = nullptr;
const seg_t* seg_curline = nullptr;
int32_t seg_columnscales[MAXSCREENWIDTH];

std::array<TSegLoop, 8> segloopfunc{};
bool LargeHeightRange = false;

namespace {

// Members are numbered group x 8 + slot; the group's bits, high to low:
// large map, 32-bit, batch, depth record.
constexpr int32_t MEMBERS = 128;

// Member 43 is group 5, slot 3: kind 1, 32-bit, direct, with depth record, so
// "R_SegLoop1_32_Direct_Z".
std::string MemberName(int32_t member) {
  const int32_t group = member / 8;
  std::string name = "R_SegLoop" + std::to_string(SEGLOOPKINDS[member % 8]);
  name += (group & 4) ? "_32" : "_8";
  name += (group & 2) ? "_Batch" : "_Direct";
  if (group & 1) name += "_Z";
  if (group & 8) name += "_Precise";
  return name;
}

const std::array<std::string, MEMBERS> membernames = [] {
  std::array<std::string, MEMBERS> names;
  for (int32_t i = 0; i < MEMBERS; i++) names[static_cast<size_t>(i)] = MemberName(i);
  return names;
}();

// Each group's slots from its colour depth's members.
const std::array<TSegLoop, MEMBERS> members = [] {
  std::array<TSegLoop, MEMBERS> table{};
  const std::array<TSegLoop, 64> depths[2] = {segloop::DepthMembers<false>(), segloop::DepthMembers<true>()};
  for (int32_t group = 0; group < 16; group++) {
    // Depth is picked by the array, so bit 4 drops out and the large-map bit moves down into its
    // place. Group 13 (8 + 4 + 1) reads the 32-bit array at bits 5, so its slot 3 is entry 43
    // there.
    const int32_t bits = ((group & 8) ? 4 : 0) | (group & 3);
    for (int32_t slot = 0; slot < 8; slot++)
      table[static_cast<size_t>(group * 8 + slot)] = depths[(group & 4) ? 1 : 0][static_cast<size_t>(bits * 8 + slot)];
  }
  return table;
}();

}  // namespace

// Slot 7 holds kind 0 and slot 3 kind 1. These copies must stay below members, since
// initialization within a source file follows the order of definition.
const TSegLoop R_SegLoop0_8_Direct = members[7];
const TSegLoop R_SegLoop1_8_Direct = members[3];
const TSegLoop R_SegLoop0_32_Direct = members[4 * 8 + 7];
const TSegLoop R_SegLoop1_32_Direct = members[4 * 8 + 3];

bool R_DetectLargeMap() {
  fixed_t lowest = INT32_MAX;
  fixed_t highest = INT32_MIN;
  for (int32_t i = 0; i < NumSectors; i++) {
    if (Sectors[i].FloorHeight < lowest) lowest = Sectors[i].FloorHeight;
    if (Sectors[i].CeilingHeight > highest) highest = Sectors[i].CeilingHeight;
  }
  // 0x8000000 is 2048 units in 16.16. The 64-bit subtraction keeps extreme heights from
  // overflowing, and a level without sectors gives a negative difference, hence false.
  LargeHeightRange = int64_t{highest} - lowest > 0x8000000;
  return LargeHeightRange;
}

void R_DetectLargeMapStep() { R_DetectLargeMap(); }

void R_SelectSegLoops() {
  // The bits must match the group numbering of members: 32-bit with depth record on a normal map
  // is 4 + 1 = 5, entries 40 to 47.
  const int32_t group = (LargeHeightRange ? 8 : 0) | (VideoMode == 1 ? 4 : 0) | (optimizedcolumnrendering ? 2 : 0) |
                        (usezbuffer ? 1 : 0);
  for (size_t slot = 0; slot < segloopfunc.size(); slot++) segloopfunc[slot] = members[group * 8 + slot];
}

TSegLoop R_FindSegLoop(std::string_view name) {
  for (int32_t i = 0; i < MEMBERS; i++)
    if (membernames[static_cast<size_t>(i)] == name) return members[static_cast<size_t>(i)];
  return nullptr;
}

// The returned text belongs to the static name table, so the caller must not free it; an unknown
// loop gives an empty string.
const char* R_SegLoopName(TSegLoop loop) {
  for (int32_t i = 0; i < MEMBERS; i++)
    if (members[static_cast<size_t>(i)] == loop) return membernames[static_cast<size_t>(i)].c_str();
  return "";
}
