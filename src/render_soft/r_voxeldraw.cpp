/*
 * Projects each column of a voxel model to the screen and draws its runs as clipped rectangles, or
 * as single pixels when they are tiny. For a vissprite, the clip rows and drawers are set first,
 * then the models mapped on the thing's state are walked; each picks a detail level from its
 * distance and a column order from the view angle. The column state, the wide masked slot,
 * colorpixelfunc and the clip range are shared globals, so R_SetVoxelDrawers must have run before
 * anything is drawn.
 */
#include "render_soft/r_voxeldraw.h"

#include <algorithm>
#include <array>

#include "Base/i_clock.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/tables.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_translations.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/core/r_voxeldefs.h"
#include "render_soft/core/r_voxelspin.h"
#include "render_soft/r_colorcolumns.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_voxelmodels.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/info_records.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_ticker.h"

void (*colorpixelfunc)(int32_t x, int32_t y) = R_DrawColorPixel8;

namespace {

using D = DrawerId;

// The nearest view depth at which the model's centre and the corners of its large columns are
// still drawn; it also keeps their scales bounded.
constexpr fixed_t MINVOXELDISTANCE = 4 * FRACUNIT;

// The vissprite's clip is the same over all its columns.
bool uniformclip = false;
// The columns the vissprite's clip rows were made for; beyond them the rows
// belong to other things.
int32_t clipx1 = 0;
// The default range leaves columns unrestricted when R_DrawVoxelMappings or R_DrawThingVoxel is
// called without a vissprite.
int32_t clipx2 = 0x7FFFFFFF;

fixed_t Mul(fixed_t a, fixed_t b) { return FixedMulFloor(a, b); }

// The whole part of a product of two 16.16 values, toward zero.
int64_t Whole(int64_t product) { return product / (int64_t{1} << 32); }

struct TProjected {
  fixed_t tz;
  int64_t column;  // before centre x
  fixed_t yscale;
};

// tz and the column offset of a map point; false (tz, 0) behind the view.
TProjected Project(fixed_t x, fixed_t y) {
  const fixed_t dx = M_Low32(int64_t{x} - viewx), dy = M_Low32(int64_t{y} - viewy);
  const fixed_t tz = M_AddWrap(Mul(dx, viewcosine), Mul(dy, viewsine));
  // A depth of zero or less returns before the divisions, so callers must look at tz before using
  // the scale.
  if (tz <= 0) return {tz, 0, 0};
  const fixed_t xscale = FixedDivChecked(projection, tz);
  const fixed_t tx = M_Low32(int64_t{Mul(dx, viewsine)} - Mul(dy, viewcosine));
  // Two 16.16 factors give a product with 32 fraction bits, which Whole removes: tx = 2.0 with
  // xscale = 1.5 gives column 3.
  return {tz, Whole(int64_t{tx} * xscale), FixedDivChecked(projectiony, tz)};
}

// Both clip rows are exclusive: with a ceiling clip of 10 and a floor clip of 20, rows 11 to 19
// are visible.
bool Clipped(int32_t x, int32_t row) { return !(mceilingclip[x] < row && row < mfloorclip[x]); }

// Clipping can leave an empty row range, which is dropped here. With the depth buffer active, bit
// 0 of flags chooses between the testing and the writing route.
void DrawBlock(fixed_t depth, int32_t flags) {
  const ColumnDrawerState& c = columnstate;
  if (c.col_yl > c.col_yh || c.col_width <= 0) return;
  const DrawerId drawer = drawerslots.widemaskedcolumnfunc;
  if (!depthbufferactive) R_RunColumnDrawer(drawer);
  else if (flags & 1) R_DepthColumnsTestAt(drawer, static_cast<uint32_t>(depth));
  else R_DepthColumnsWriteAt(drawer, static_cast<uint32_t>(depth));
}

// One block over [x1, x2) with rows yl..yh cut to the clip of column x1.
void DrawClippedBlock(int32_t x1, int32_t x2, int32_t yl, int32_t yh, fixed_t depth, int32_t flags) {
  // The whole block uses the clip of x1, so callers must pass a span over which the clip does not
  // change.
  ColumnDrawerState& c = columnstate;
  c.col_x = x1;
  c.col_width = x2 - x1;
  c.col_yl = std::max(yl, mceilingclip[x1] + 1);
  c.col_yh = std::min(yh, mfloorclip[x1] - 1);
  DrawBlock(depth, flags);
}

// Rows above the view centre, negative for heights below viewz; callers subtract the result from
// centery because screen rows grow downward.
int32_t RowOf(fixed_t height, fixed_t scale) {
  return static_cast<int32_t>(Whole((int64_t{height} - viewz) * scale));
}

struct TColumnDraw {
  const mobj_t& thing;
  const voxelrun_t* head;
  fixed_t z0, modelscale;
  fixed_t depth;
  int32_t flags;
};

// Each run becomes one pixel at its top. R_PointToScreen must succeed before Clipped is called,
// since it guarantees that x is a valid index into the clip arrays.
void DrawSmallColumn(const TColumnDraw& d, fixed_t px, fixed_t py) {
  for (const voxelrun_t* run = d.head; run; run = run->next) {
    const fixed_t top = d.modelscale == FRACUNIT ? run->top : Mul(run->top, d.modelscale);
    int32_t x = 0, y = 0;
    if (!R_PointToScreen(px, py, M_AddWrap(d.z0, top), x, y)) continue;
    if (x < clipx1 || x > clipx2 || Clipped(x, y)) continue;
    columnstate.col_source = &run->colorindex;
    // Depth is a projection scale, which grows as things come closer, so a larger stored value
    // hides the pixel; an equal one does not.
    if (depthbufferactive && R_DepthBufferAt(x, y) > static_cast<uint32_t>(d.depth)) continue;
    colorpixelfunc(x, y);
  }
}

// Whether the clip over [x1, x2) equals the one at x1.
bool UniformOver(int32_t x1, int32_t x2) {
  // A span of one column or none counts as uniform.
  for (int32_t x = x1 + 1; x < x2; x++)
    if (mceilingclip[x] != mceilingclip[x1] || mfloorclip[x] != mfloorclip[x1]) return false;
  return true;
}

// Covers the column's square footprint with one screen rectangle spanning the leftmost and
// rightmost projected corners, then draws every run of the column across that width. Rows are cut
// to the view, and the rectangle is split wherever the sprite clip changes.
void DrawLargeColumn(const TColumnDraw& d, const std::array<TProjected, 4>& corners) {
  int64_t lo = corners[0].column, hi = corners[0].column;
  fixed_t maxscale = corners[0].yscale, minscale = corners[0].yscale;
  for (const TProjected& p : corners) {
    lo = std::min(lo, p.column);
    hi = std::max(hi, p.column);
    maxscale = std::max(maxscale, p.yscale);
    minscale = std::min(minscale, p.yscale);
  }
  int64_t x1 = lo + centerx, x2 = hi + centerx;
  // The limits are applied in 64 bits, so a far off-screen column is cut to the view before it is
  // narrowed to int32_t.
  x1 = std::max<int64_t>(x1, 0);
  if (x1 >= viewwidth) return;
  x2 = std::min<int64_t>(x2, viewwidth - 1);
  if (x2 < 0) return;
  const auto first = static_cast<int32_t>(std::max<int64_t>(x1, clipx1));
  // clipx2 is inclusive while last is exclusive, hence the added 1; it is done in 64 bits because
  // the default clipx2 is already the largest int32_t.
  const auto last = static_cast<int32_t>(std::min<int64_t>(x2, int64_t{clipx2} + 1));
  if (first >= last) return;
  const fixed_t depth = corners[0].yscale;
  const bool uniform = uniformclip || UniformOver(first, last);
  for (const voxelrun_t* run = d.head; run; run = run->next) {
    fixed_t top = d.z0, bottom = 0;
    if (d.modelscale == FRACUNIT) {
      top = M_AddWrap(top, run->top);
      bottom = M_Low32(int64_t{top} - run->lengthfrac);
    } else {
      top = M_AddWrap(top, Mul(run->top, d.modelscale));
      bottom = M_Low32(int64_t{top} - Mul(run->lengthfrac, d.modelscale));
    }
    // The run is cut to the thing's floor and ceiling heights, so a model does not reach through
    // them.
    top = std::min(top, d.thing.ceilingz);
    bottom = std::max(bottom, d.thing.floorz);
    // The scale is chosen so that the block covers the run at all its corners. With scales 1 and
    // 2, a top 32 units above the eye takes 2 and lands 64 rows above the centre; one 32 units
    // below takes 1 and lands 32 rows under it.
    const int32_t yl = std::max(centery - RowOf(top, top > viewz ? maxscale : minscale), 0);
    // Runs go from top to bottom, so once one starts below the view the rest do too. A run above
    // the view is merely skipped, as later ones may still be visible.
    if (yl >= viewheight) return;
    const int32_t yh = std::min(centery - RowOf(bottom, bottom > viewz ? minscale : maxscale), viewheight - 1);
    if (yh < 0) continue;
    if (yh < spriteclipmin || yl > spriteclipmax) continue;
    columnstate.col_source = &run->colorindex;
    if (uniform) {
      DrawClippedBlock(first, last, yl, yh, depth, d.flags);
      continue;
    }
    // Draws one block per stretch of equal clip; the call after the loop draws the last stretch.
    int32_t start = first;
    for (int32_t x = first + 1; x < last; x++) {
      if (mceilingclip[x] == mceilingclip[start] && mfloorclip[x] == mfloorclip[start]) continue;
      DrawClippedBlock(start, x, yl, yh, depth, d.flags);
      start = x;
    }
    DrawClippedBlock(start, last, yl, yh, depth, d.flags);
  }
}


}  // namespace

// The added 0x90000000 is 180 degrees plus half a 45-degree sector, so each octant is centred on
// its direction; the sum wraps as angles do. All-zero angles give 4, whose order starts at the
// model's far side, so that nearer columns paint over farther ones. With the depth buffer the
// opposite order, 0, starts at the near side.
int32_t R_VoxelOctant(angle_t toview, angle_t thingangle, angle_t turn, bool depthbuffer) {
  const auto octant = static_cast<int32_t>((toview - thingangle + turn + 0x90000000u) >> 29);
  return depthbuffer ? (octant + 4) & 7 : octant;
}

// The scale is pixels per map unit: 1.0 and above keeps full detail, 0.5 up to 1.0 uses step 2,
// and anything smaller step 3.
int32_t R_VoxelLevel(fixed_t xscale) {
  if (xscale >= FRACUNIT) return 0;
  return xscale >= FRACUNIT / 2 ? 1 : 2;
}

// The outputs may already have been written when the result is false, so they count only on true.
bool R_PointToScreen(fixed_t x, fixed_t y, fixed_t z, int32_t& column, int32_t& row) {
  const TProjected p = Project(x, y);
  if (p.tz < 0) return false;
  if (FixedDivChecked(projection, p.tz) <= 0) return false;
  column = static_cast<int32_t>(p.column + centerx);
  if (column < 0 || column >= viewwidth) return false;
  row = centery - RowOf(z, p.yscale);
  return row >= 0 && row < viewheight;
}

// The first match wins: a null colormap selects fuzz, then come a colour translation, the render
// styles and the averaging flag. A drawer that is missing or not built falls back to the solid
// one.
void R_SetVoxelDrawers(const vissprite_t& v) {
  ColumnDrawerState& c = columnstate;
  const DrawerSlots& s = drawerslots;
  const DrawerId solid = DrawersAre32Bit ? D::R_DrawColorColumn32 : D::R_DrawColorColumn8;
  c.col_colormap = v.colormap;
  colorpixelfunc = DrawersAre32Bit ? R_DrawColorPixel32 : R_DrawColorPixel8;
  if (DrawersAre32Bit) {
    c.col_colormap32 = R_Colormap32For(v.colormap);
    c.col_light32 = viewfixedcolormap && viewfixedcolormapnum == 32 ? -1 : R_ColormapToLightFactor(v.colormap);
  }
  const int32_t renderstyle = v.thing ? v.thing->renderstyle : int32_t{mrs_normal};
  DrawerId drawer = solid;
  if (!v.colormap) {
    drawer = s.widefuzzcolumnfunc;
  } else if (const uint32_t table = (v.mobjflags >> MF_TRANSLATION_BIT) & 3) {
    drawer = s.widetranslatedcolumnfunc;
    // Translation numbers 1 to 3 select consecutive 256-byte tables, so number 2 starts at offset
    // 256.
    c.col_translation = translationtables + 256 * (table - 1);
  } else if (usetransparentsprites && renderstyle >= mrs_translucent && renderstyle <= mrs_subtract) {
    const DrawerId wides[3] = {s.widealphacolumnfunc, s.wideadditivecolumnfunc, s.widesubtractivecolumnfunc};
    // The subtraction relies on the three render styles having consecutive values in the order of
    // this array.
    drawer = wides[renderstyle - mrs_translucent];
    c.col_alpha = v.thing->alpha;
    if (!DrawersAre32Bit) {
      c.col_alphatable8 = R_GetTransparency8Table(c.col_alpha);
      c.col_addtable8 = R_GetAdditive8Table(c.col_alpha);
      c.col_subtable8 = R_GetSubtractive8Table(c.col_alpha);
    }
  } else if (usetransparentsprites && (v.renderflags & 1)) {
    drawer = s.wideaveragecolumnfunc;
  }
  if (drawer == D::None || !R_ColumnDrawerBuilt(drawer)) drawer = solid;
  // The solid colour of a shadow whose drawer is missing takes the base map.
  if (!c.col_colormap) c.col_colormap = ActiveColormaps;
  // One texel for every row: the sampling drawers never leave the colour byte.
  c.col_texturemid = 0;
  c.col_iscale = 0;
  drawerslots.widemaskedcolumnfunc = drawer;
}

void R_DrawVoxelVissprite(vissprite_t* v) {
  if (v->vx2 < v->vx1 || !v->thing) return;
  R_ClipVoxelVisSprite(v);
  R_SetVoxelDrawers(*v);
  // The clip rows must already be filled by R_ClipVoxelVisSprite. vx2 is inclusive, while
  // UniformOver takes an exclusive end.
  uniformclip = UniformOver(v->vx1, v->vx2 + 1);
  clipx1 = v->vx1;
  clipx2 = v->vx2;
  R_DrawVoxelMappings(*v->thing, v->scale, v->flags);
  // The clip state belongs to this vissprite only, so it is reset before other callers draw;
  // col_width, which the blocks changed, goes back to 1.
  uniformclip = false;
  clipx1 = 0;
  clipx2 = 0x7FFFFFFF;
  columnstate.col_width = 1;
}

void R_DrawVoxelMappings(const mobj_t& thing, fixed_t depth, int32_t flags) {
  if (!states || thing.state < 0 || thing.state >= numstates) return;
  const TDNumberList* list = states[thing.state].voxels;
  if (!list) return;
  for (int32_t i = 0; i < list->Count(); i++) R_DrawThingVoxel(thing, list->Get(i), depth, flags);
}

// Follows the mapping to its definition, model and frame, and draws nothing if an index is out of
// range or a link is null. It then turns each column by the combined angle of thing, spin and
// offset, and draws it in the chosen order.
void R_DrawThingVoxel(const mobj_t& thing, int32_t mapping, fixed_t depth, int32_t flags) {
  if (mapping < 0 || static_cast<size_t>(mapping) >= voxelmappings.size()) return;
  const voxelmapping_t& m = voxelmappings[static_cast<size_t>(mapping)];
  if (m.voxel < 0 || static_cast<size_t>(m.voxel) >= voxeldefs.size()) return;
  const voxeldef_t& def = voxeldefs[static_cast<size_t>(m.voxel)];
  const TVoxelModel* model = def.model;
  if (!model || m.frame < 0 || static_cast<size_t>(m.frame) >= model->frames.size()) return;
  const voxelframe_t* frame = model->frames[static_cast<size_t>(m.frame)].get();
  if (!frame) return;

  const angle_t a0 = R_VoxelAngleOffset(def.angleoffset);
  const int32_t spin = (thing.flags & MF_DROPPED) ? def.droppedspin : def.placedspin;
  // While paused the interpolation fraction is 0, so the spin does not move between tics.
  const angle_t spinangle = spin ? R_VoxelSpinAngle(spin, leveltime, paused ? 0 : R_InterpolationFraction()) : 0;
  const angle_t da = spinangle - a0;

  const TProjected centre = Project(thing.x, thing.y);
  if (centre.tz < MINVOXELDISTANCE) return;
  const fixed_t xscale = FixedDivChecked(projection, centre.tz);
  const voxellevel_t& level = frame->levels[static_cast<size_t>(R_VoxelLevel(xscale))];
  const int32_t octant = R_VoxelOctant(R_PointToAngle(thing.x, thing.y), thing.angle, da, depthbufferactive);

  const TColumnDraw base{thing, nullptr, M_Low32(int64_t{thing.z} - thing.floorclip), model->scale, depth, flags};
  // Adds a quarter turn to the thing's angle and takes off the model's own turn; the shift reduces
  // the angle to an index into the sine and cosine tables.
  const uint32_t fine = (thing.angle + 0x40000000u - da) >> ANGLETOFINESHIFT;
  const fixed_t c = FineCosineTable[fine], s = FineSineTable[fine];
  for (const voxelrun_t* head : level.ordered[static_cast<size_t>(octant)]) {
    TColumnDraw d = base;
    d.head = head;
    // One column's width in map units: the cell scale times the level's step. Half of it is taken
    // off below, so that px, py is a corner of the footprint.
    const fixed_t side = Mul(head->scale, level.step << FRACBITS);
    const fixed_t cx = head->x - side / 2, cy = head->y - side / 2;
    const fixed_t px = M_Low32(int64_t{Mul(cx, c)} - Mul(cy, s) + thing.x);
    const fixed_t py = M_Low32(int64_t{Mul(cx, s)} + Mul(cy, c) + thing.y);
    // Compares the longest run on screen with one pixel: length 4 at scale 0.2 covers 0.8 pixels,
    // so each run is drawn as a single point.
    if (int64_t{head->longest} * xscale < FRACUNIT) {
      DrawSmallColumn(d, px, py);
      continue;
    }
    // (cc, cs) and (-cs, cc) are the two turned sides of the square; adding neither, one or both
    // to px, py gives its corners.
    const fixed_t cc = Mul(side, c), cs = Mul(side, s);
    const std::array<TProjected, 4> corners = {
        Project(px, py), Project(M_Low32(int64_t{px} - cs), M_AddWrap(py, cc)),
        Project(M_AddWrap(px, cc), M_AddWrap(py, cs)),
        Project(M_Low32(int64_t{px} + cc - cs), M_Low32(int64_t{py} + cs + cc))};
    if (std::any_of(corners.begin(), corners.end(), [](const TProjected& p) { return p.tz < MINVOXELDISTANCE; }))
      continue;
    DrawLargeColumn(d, corners);
  }
}
