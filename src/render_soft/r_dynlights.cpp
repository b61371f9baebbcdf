/*
 * Collects the lights carried by things and adds their glow to the drawn frame, testing each pixel
 * against the z-buffer. A frame clears the lists, gathers lights into softlights through
 * R_AddThingLights or R_AddLightsNearView, then calls one of the draw functions, which sort the
 * lights by distance, project them into vislights and walk their columns. Pixels are read and
 * brightened in place, so the picture and its depth records must be there first. Preparation runs
 * once on the calling thread; the slices then only read the light lists and write separate runs of
 * columns.
 */
#include "render_soft/r_dynlights.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightboost.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_zbuffer.h"
#include "world/info.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_mobjrecord.h"
#include "world/r_geometry.h"

softlight_t* softlights = nullptr;
int32_t numsoftlights = 0;

namespace {

constexpr fixed_t kMaxScale = 0x3FFF0000;
constexpr int32_t kNearView = 256;  // map units around the view searched for things
constexpr int32_t kSliceColumns = 16;

int32_t softlightcapacity = 0;
// The vis pointers of softlights point in here. Only R_ClearSoftLights gives the slots back, so it
// must run before each new frame is collected.
std::array<vislight_t, MAXVISLIGHTS> vislights;
int32_t numvislights = 0;

// multiply[i][j] = (255 - j) x i: what a light channel i adds to a pixel
// channel j, times 256 x 256 at full strength; row 0 adds nothing.
std::array<std::array<uint32_t, 256>, 256> multiply;
bool multiplybuilt = false;

void BuildMultiplyTables() {
  if (multiplybuilt) return;
  for (uint32_t i = 0; i < 256; i++)
    for (uint32_t j = 0; j < 256; j++) multiply[i][j] = (255 - j) * i;
  multiplybuilt = true;
}

// Growing may move the array, so no pointer into softlights may be kept across an add.
void AddSoftLight(const softlight_t& light) {
  if (numsoftlights == softlightcapacity) {
    MemRealloc(softlights, int64_t{softlightcapacity} * sizeof(softlight_t),
               int64_t{softlightcapacity + 32} * sizeof(softlight_t));
    softlightcapacity += 32;
  }
  softlights[numsoftlights++] = light;
}

double Units(fixed_t v) { return v / 65536.0; }

fixed_t ClampScale(double scale) {
  // The negated test also sends NaN to the maximum; the floor of 256 keeps a scale above 0.
  if (!(scale <= kMaxScale)) return kMaxScale;
  return std::max(static_cast<fixed_t>(scale), fixed_t{256});
}

// The y scale of a point in the view, 16.16.
fixed_t ScaleAt(double x, double y) {
  const double tz = (x - Units(viewx)) * viewcosinef + (y - Units(viewy)) * viewsinef;
  if (tz <= 4.0) return kMaxScale;
  return ClampScale(projectiony / tz);
}

bool NearThing(mobj_t* mo) {
  R_AddThingLights(mo);
  return true;
}

// One channel of a pixel lit by d (0..255) of a light channel.
uint32_t Lit(uint32_t channel, uint32_t light, uint32_t d) {
  // The product is at most 255 x 255 x 255, which fits in 32 bits, and the sum cannot pass 255.
  // Channel 100, light 255 and d 128 give 155 x 255 x 128 >> 16 = 77, so 177.
  return channel + ((d * multiply[light][channel]) >> 16);
}

uint32_t LitColour(uint32_t pixel, uint32_t colour, uint32_t d) {
  const uint32_t b = Lit(pixel & 0xFF, colour & 0xFF, d);
  const uint32_t g = Lit(pixel >> 8 & 0xFF, colour >> 8 & 0xFF, d);
  const uint32_t r = Lit(pixel >> 16 & 0xFF, colour >> 16 & 0xFF, d);
  return (pixel & 0xFF000000u) | r << 16 | g << 8 | b;
}

void LightPixel32(int32_t x, int32_t y, uint32_t colour, uint32_t d) {
  uint32_t* p = viewrowstart32[y] + viewcolumnoffset[x];
  *p = LitColour(*p, colour, d);
}

void LightPixel8(int32_t x, int32_t y, uint32_t colour, uint32_t d) {
  uint8_t* p = viewrowstart8[y] + viewcolumnoffset[x];
  // The palette index becomes a colour, is lit, and goes back through a 32 x 32 x 32 table by the
  // top five bits of red, green and blue. PrepareSoftLights makes sure the table exists.
  const uint32_t c = LitColour(ScreenPalette32[*p], colour, d);
  *p = RGBToPalette8Table[(c >> 19 & 31) * 1024 + (c >> 11 & 31) * 32 + (c >> 3 & 31)];
}

using TLightPixel = void (*)(int32_t x, int32_t y, uint32_t colour, uint32_t d);
TLightPixel lightpixel = LightPixel32;

// The z-buffer record of a pixel. A wall's record serves the rows below
// it down to its stop row; a span's only its own row.
struct TZBufferCache {
  const zrange_t* record = nullptr;
  int32_t x = -1;
  const zrange_t* Lookup(int32_t column, int32_t y) {
    if (record && record->owner && column == x && y >= record->start && y <= record->stop) return record;
    x = column;
    record = R_ZBufferLookup(column, y);
    return record;
  }
};

// The light's 16.16 strength at a depth: 1 at the centre, 0 at either side
// of the sphere.
fixed_t DepthFactor(const vislight_t& v, fixed_t depth) {
  // Depths are scales, so a greater one is nearer and c >= 0 is the front half. With scale 1.0,
  // frontspan 0.5 and depth 1.25, the result is 1 - 0.25 / 0.5 = 0.5.
  const fixed_t c = depth - v.scale;
  if (c >= 0) return FRACUNIT - FixedDivChecked(c, v.frontspan);
  return FRACUNIT - FixedDivChecked(-c, v.backspan);
}

struct TColumnWalk {
  const uint32_t* texels;  // the texture column from its first inside row
  int32_t count;
  int32_t yl, yh;
  int32_t top;  // the unclipped first row
  fixed_t dv;
};

void DrawLightColumn(const softlight_t& light, int32_t x, const TColumnWalk& w) {
  const vislight_t& v = *light.vis;
  TZBufferCache cache;
  // The side test runs only when the owner changes, as a wall covers many rows. A pixel without an
  // owner is lit; a wall must have the light on its front, side 0.
  const seg_t* lastowner = nullptr;
  bool lit = true;
  for (int32_t y = w.yl; y <= w.yh; y++) {
    // Counted from the unclipped top, so a column cut at the screen edge starts at the right
    // texel: top -10 and dv 0.5 give row 5 at y 0.
    const int64_t row = (int64_t{y - w.top} * w.dv) >> 16;
    if (row >= w.count) break;
    const uint64_t b = w.texels[row];
    if (b == 0) continue;
    const zrange_t* z = cache.Lookup(x, y);
    const auto depth = static_cast<int64_t>(z->depth);
    if (depth < v.backscale || depth > v.frontscale) continue;
    if (z->owner != lastowner) {
      lastowner = z->owner;
      lit = !z->owner || R_PointOnSegSide(v.x, v.y, *z->owner) == 0;
    }
    if (!lit) continue;
    const fixed_t f = DepthFactor(v, static_cast<fixed_t>(depth));
    if (f <= 0) continue;
    // f is above 0 here, so the unsigned cast keeps its value. A texel of 0x8000 at half strength
    // gives 0x40000000 >> 24 = 64.
    const auto d = static_cast<uint32_t>((b * static_cast<uint64_t>(f)) >> 24);
    if (d == 0) continue;
    lightpixel(x, y, v.colour, d);
  }
}

void DrawSlice(TMTSlice* slice) {
  // Each slice takes the lights in the sorted order, so overlapping lights reach a pixel in the
  // same order for any number of slices. vis is null for a light out of view or past the pool.
  for (int32_t i = 0; i < numsoftlights; i++)
    if (softlights[i].vis) R_DrawVisLight(softlights[i], slice->index, slice->count);
}

int DrawSliceThread(void* data) {
  DrawSlice(static_cast<TMTSlice*>(data));
  return 0;
}

// The steps before drawing; false when nothing is to be drawn.
bool PrepareSoftLights() {
  // An 8-bit frame without its colour table cannot map lit colours back.
  if (numsoftlights == 0 || (!DrawersAre32Bit && !RGBToPalette8Table)) return false;
  // Setup first clamps lightwidthfactor, which the projection multiplies by; sorting must precede
  // projection, because slots of vislights are handed out in list order.
  R_SetupSoftLights();
  R_SortSoftLights();
  R_ProjectSoftLights();
  return true;
}

}  // namespace

void R_DynamicLightsDone() {
  R_FreeLightDefinitions();
  MemRelease(softlights, int64_t{softlightcapacity} * sizeof(softlight_t));
  softlightcapacity = numsoftlights = 0;
}

void R_ClearSoftLights() {
  numsoftlights = 0;
  numvislights = 0;
}

// lightframe marks a thing once its state has a light list, so a thing reached again in the same
// frame adds nothing. Each pair holds a thing type, or -1 for any type, and an index into
// lightdefs.
void R_AddThingLights(mobj_t* thing) {
  if (!thing || thing->lightframe == renderframe) return;
  if (thing->state < 0 || thing->state >= numstates) return;
  const T2DNumberList* list = states[thing->state].dlights;
  if (!list) return;
  thing->lightframe = renderframe;
  for (int32_t i = 0; i < list->Count(); i++) {
    const T2DNumberItem pair = list->Get(i);
    if (pair.x != thing->type && pair.x != -1) continue;
    if (pair.y < 0 || pair.y >= static_cast<int32_t>(lightdefs.size())) continue;
    const lightvalues_t* values = R_AnimateLightDefinition(pair.y);
    // The offset's middle value is the height, so offset[2] goes with y and offset[1] with z.
    const float dx = static_cast<float>(Units(thing->x) + values->offset[0] - Units(viewx));
    const float dy = static_cast<float>(Units(thing->y) + values->offset[2] - Units(viewy));
    const float dz = static_cast<float>(Units(thing->z) + values->offset[1] - Units(viewz));
    const float distance2 = dx * dx + dy * dy + dz * dz;
    if (distance2 >= LIGHTFARDISTANCE2) continue;
    auto fixedof = [](float v) { return static_cast<fixed_t>(static_cast<double>(v) * 65536.0); };
    AddSoftLight({values, distance2, thing->x + fixedof(values->offset[0]), thing->y + fixedof(values->offset[2]),
                  thing->z + fixedof(values->offset[1]), fixedof(values->size), nullptr});
  }
}

void R_AddLightsNearView() {
  if (!BlockThings) return;
  constexpr int32_t shift = FRACBITS + MAPBLOCKSHIFT;
  const int64_t reach = int64_t{kNearView} << FRACBITS;
  // 64-bit sums keep a view near the edge of the coordinate range from overflowing. With blocks of
  // 128 units, origin 0 and viewx 1000, columns 744 / 128 = 5 to 1256 / 128 = 9 are walked.
  const auto x1 = static_cast<int32_t>((int64_t{viewx} - reach - BlockMapOrgX) >> shift);
  const auto x2 = static_cast<int32_t>((int64_t{viewx} + reach - BlockMapOrgX) >> shift);
  const auto y1 = static_cast<int32_t>((int64_t{viewy} - reach - BlockMapOrgY) >> shift);
  const auto y2 = static_cast<int32_t>((int64_t{viewy} + reach - BlockMapOrgY) >> shift);
  for (int32_t row = y1; row <= y2; row++)
    for (int32_t column = x1; column <= x2; column++) P_IterateBlockThings(column, row, NearThing);
}

void R_SetupSoftLights() {
  lightmapcolorintensity = std::clamp(lightmapcolorintensity, 32, 256);
  lightwidthfactor = std::clamp(lightwidthfactor, 0, 10);
  r_lightmapfadeoutfunc = std::clamp(r_lightmapfadeoutfunc, 0, 4);
  R_UpdateLightTexture(lightmapcolorintensity, r_lightmapfadeoutfunc);
  BuildMultiplyTables();
  lightpixel = DrawersAre32Bit ? LightPixel32 : LightPixel8;
}

void R_SortSoftLights() {
  // Lights do not commute: equal distances keep their collection order.
  std::stable_sort(softlights, softlights + numsoftlights,
                   [](const softlight_t& a, const softlight_t& b) { return a.distance2 < b.distance2; });
}

void R_ProjectSoftLights() {
  for (int32_t i = 0; i < numsoftlights; i++) {
    softlight_t& light = softlights[i];
    // A factor of 5 keeps the defined size and 10 doubles it; 0 gives radius 0, and R_DrawVisLight
    // then draws nothing.
    const fixed_t radius = static_cast<fixed_t>(int64_t{light.size} * lightwidthfactor / 5);
    uint32_t colour = 0xFFFFFF;
    if (!DrawersAre32Bit) {
      colour = 0;
      for (int32_t c = 0; c < 3; c++) {
        const float v = light.values->color[c] * 256;
        const uint32_t channel = v < 1 ? 0 : v >= 255 ? 255 : static_cast<uint32_t>(v);
        colour |= channel << (16 - 8 * c);
      }
    }
    light.vis = R_ProjectVisLight(light.x, light.y, light.z, colour, radius);
  }
}

vislight_t* R_NewVisLight() {
  // The list is sorted nearest first: the lights past the pool are the
  // farthest, and they are left out rather than drawn with shared values.
  if (numvislights >= MAXVISLIGHTS) return nullptr;
  return &vislights[static_cast<size_t>(numvislights++)];
}

vislight_t* R_ProjectVisLight(fixed_t x, fixed_t y, fixed_t z, uint32_t colour, fixed_t radius) {
  const double dx = Units(x) - Units(viewx), dy = Units(y) - Units(viewy);
  const double tz = dx * viewcosinef + dy * viewsinef;
  if (tz <= 4.0) return nullptr;
  const double xscale = std::min<double>(projection / tz, kMaxScale);
  const double tx = dx * viewsinef - dy * viewcosinef;
  if (std::fabs(tx) > 4 * tz) return nullptr;
  const double r = Units(radius);
  // Edge columns: with tx 0, r 32, xscale 1.0 and centerx 160, x1 is 128 and x2 is 191, 64 columns
  // in all.
  int64_t x1 = static_cast<int64_t>(std::floor(((tx - r) * xscale + centerxfrac) / 65536.0));
  if (x1 > viewwidth) return nullptr;
  const int64_t x2 = static_cast<int64_t>(std::floor(((tx + r) * xscale + centerxfrac) / 65536.0)) - 1;
  if (x2 < 0) return nullptr;
  // A slot is taken only after the tests for visibility, so lights out of view use up none. It may
  // hold values of an earlier frame, so each field is set below.
  vislight_t* v = R_NewVisLight();
  if (!v) return nullptr;
  v->scale = ClampScale(projectiony / tz);
  v->x = x;
  v->y = y;
  v->z = z;
  v->top = static_cast<fixed_t>(std::clamp<int64_t>(int64_t{z} + radius - viewz, INT32_MIN, INT32_MAX));
  v->xstep = static_cast<fixed_t>(std::min(65536.0 * 65536.0 / xscale, double{INT32_MAX}));
  v->startfrac = 0;
  if (x1 <= 0) {
    // Skips the columns left of the view: x1 -10 and xstep 0.5 start 5 units into the light.
    v->startfrac = static_cast<fixed_t>(std::min<int64_t>(int64_t{v->xstep} * -x1, INT32_MAX));
    x1 = 0;
  }
  v->x1 = static_cast<int32_t>(x1);
  v->x2 = static_cast<int32_t>(std::min<int64_t>(x2, viewwidth - 1));
  const double angle = std::atan2(dy, dx);
  const double ox = r * std::cos(angle), oy = r * std::sin(angle);
  v->backscale = ScaleAt(Units(x) + ox, Units(y) + oy);
  v->frontscale = ScaleAt(Units(x) - ox, Units(y) - oy);
  // Equal scales, as for radius 0, would make both spans 0, and DepthFactor divides by them.
  if (v->backscale == v->frontscale) {
    v->frontscale = v->scale + 256;
    v->backscale = v->scale >= 512 ? v->scale - 256 : 256;
    v->backspan = v->frontspan = 256;
  } else {
    v->backspan = v->scale - v->backscale;
    v->frontspan = v->frontscale - v->scale;
  }
  v->colour = colour;
  return v;
}

void R_DrawVisLight(const softlight_t& light, int32_t slice, int32_t count) {
  const vislight_t& v = *light.vis;
  const double e = Units(light.size) * 2 * lightwidthfactor / 5;
  if (!(e > 0) || !lighttexture) return;
  // The texture's 128 columns span the diameter e: with e 64 and xstep 1.0, du is 2.0 texels per
  // column.
  const auto u0 = static_cast<int64_t>(v.startfrac * 128.0 / e);
  const auto du = static_cast<int64_t>(v.xstep * 128.0 / e);
  // Screen rows per texel in 16.16, and dv is its inverse: h 0.5 gives dv 2.0.
  const auto h = static_cast<int64_t>(e * v.scale / 128);
  if (h <= 0) return;
  const auto dv = static_cast<fixed_t>(std::min<int64_t>((int64_t{1} << 32) / h, INT32_MAX));
  const int64_t t = (int64_t{v.top} * v.scale) >> FRACBITS;
  // Slices take runs of kSliceColumns columns: neighbouring pixels of one
  // cache line stay with one thread.
  const int32_t firstrun = v.x1 / kSliceColumns;
  // The first run from firstrun on that belongs to this slice: firstrun 5, slice 2 and count 4
  // give 5 + 1 = 6, then 10, 14.
  for (int32_t run = firstrun + PositiveMod(slice - firstrun, count); run * kSliceColumns <= v.x2; run += count) {
    const int32_t last = std::min(v.x2, run * kSliceColumns + kSliceColumns - 1);
    for (int32_t x = std::max(v.x1, run * kSliceColumns); x <= last; x++) {
      const int64_t u = u0 + du * (x - v.x1);
      const int32_t column = static_cast<int32_t>((u >> 16) & 127);
      const lightextent_t ext = lighttextureextent[column];
      if (ext.count == 0) continue;
      const int64_t start = int64_t{centeryfrac} - t + h * ext.first;
      // The start is rounded up to a whole row: a start of 10.25 with 8 texels of 0.5 rows each
      // ends at 14.25 and covers rows 11 to 14.
      const int64_t ylraw = (start + FRACUNIT - 1) >> FRACBITS;
      const int64_t yh = std::min<int64_t>((start + h * ext.count - 1) >> FRACBITS, viewheight - 1);
      const int64_t yl = std::max<int64_t>(ylraw, 0);
      // The limit on ylraw keeps y - top in DrawLightColumn within 32 bits.
      if (yl > yh || ylraw < INT32_MIN / 2) continue;
      const TColumnWalk walk{lighttexture + column * LIGHTTEXTURESIZE + ext.first, ext.count,
                             static_cast<int32_t>(yl), static_cast<int32_t>(yh), static_cast<int32_t>(ylraw), dv};
      DrawLightColumn(light, x, walk);
    }
  }
}

void R_DrawSoftLights() {
  if (!PrepareSoftLights()) return;
  TMTSlice whole{0, 1, nullptr};
  DrawSlice(&whole);
}

void R_DrawSoftLightsThreaded() { R_DrawSoftLightsSliced(0); }

void R_DrawSoftLightsSliced(int32_t slices) {
  if (PrepareSoftLights()) MT_Iterate(DrawSliceThread, nullptr, slices);
}
