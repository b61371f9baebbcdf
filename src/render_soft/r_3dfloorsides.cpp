// The sides of 3D-floor slabs: set up by the wall ranges of lines whose back
// sector holds a slab, drawn as masked pieces in the masked pass.
#include <algorithm>
#include <cmath>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_wallrange.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"

namespace {

// A side column holding this value has been drawn and is skipped.
constexpr int16_t SIDEDRAWN = 0x7FFF;
constexpr double MAXSIDESTEP = 0x3FFFFFFF;
constexpr double MINSIDESTEP = 4;

// Does not check for room: callers start from a count of zero and add at most two pieces.
void AddPiece(drawseg_t& ds, fixed_t bottom, fixed_t top, int32_t light) {
  ds.slabbottom[ds.slabcount] = bottom;
  ds.slabtop[ds.slabcount] = top;
  ds.slablight[ds.slabcount] = light;
  ds.slabcount++;
}

// The range takes side columns and the slab's control sector and side.
void StartSides(drawseg_t& ds, const sector_t& back, const sector_t& control) {
  // Shifted back by x1 so that view columns index it directly: with x1 at 100, index 100 is the
  // first entry reserved. Indexes outside x1..x2 are not part of the range.
  ds.slabmaskedcolumns = R_NewOpenings(ds.x2 - ds.x1 + 1) - ds.x1;
  ds.slabsector = const_cast<sector_t*>(&control);
  const int32_t line = back.MidLine;
  const int32_t side = line >= 0 && line < NumLines ? Lines[line].sidenum[0] : -1;
  // Without a valid line and side there is no texture to use, and the masked pass skips the range.
  ds.slabside = side >= 0 && side < NumSides ? &Sides[side] : nullptr;
  ds.slabcount = 0;
}

// Slabs on both sides: the back slab's part within the front opening that
// the front slab does not cover.
void SetupBetweenSlabs(drawseg_t& ds, const sector_t& f, const sector_t& b, const sector_t& cf, const sector_t& cb) {
  const fixed_t lo = std::max(b.FloorHeight, f.FloorHeight), hi = std::min(b.CeilingHeight, f.CeilingHeight);
  // Both slabs have to reach into the opening the two sectors share.
  if (cb.CeilingHeight < lo || cb.FloorHeight > hi || cf.CeilingHeight < lo || cf.FloorHeight > hi) return;
  // A back slab that sticks out of the front sector's height range gets no sides here.
  if (cb.CeilingHeight > f.CeilingHeight || cb.FloorHeight < f.FloorHeight) return;
  // Equal slabs cover each other completely, so no side is exposed.
  if (cb.FloorHeight == cf.FloorHeight && cb.CeilingHeight == cf.CeilingHeight) return;
  StartSides(ds, b, cb);
  const fixed_t top = std::min(f.CeilingHeight, cb.CeilingHeight);
  const fixed_t bottom = std::max(f.FloorHeight, cb.FloorHeight);
  if (bottom >= cf.CeilingHeight || top <= cf.FloorHeight) {
    // Without overlap the back slab shows whole. If it lies below the front slab it takes that
    // slab's control light, otherwise the front sector's.
    AddPiece(ds, bottom, top, top <= cf.FloorHeight ? cf.LightLevel : f.LightLevel);
    return;
  }
  // With overlap, what shows above and below the front slab becomes separate pieces. A back slab
  // of 0..128 against a front slab of 32..96 leaves 96..128 in the front sector's light and 0..32
  // in the control sector's.
  if (top > cf.CeilingHeight) AddPiece(ds, cf.CeilingHeight, top, f.LightLevel);
  if (bottom < cf.FloorHeight) AddPiece(ds, bottom, cf.FloorHeight, cf.LightLevel);
}

// Only the back sector has a slab: its part within the front opening.
void SetupBackSlab(drawseg_t& ds, const sector_t& f, const sector_t& b, const sector_t& cb) {
  // Slabs that merely touch the floor or ceiling of the front opening count as outside it.
  if (cb.CeilingHeight <= f.FloorHeight || cb.FloorHeight >= f.CeilingHeight) return;
  StartSides(ds, b, cb);
  AddPiece(ds, std::max(f.FloorHeight, cb.FloorHeight), std::min(f.CeilingHeight, cb.CeilingHeight), f.LightLevel);
}

// The column's light for a piece: 8-bit colormap and 32-bit factor.
void SetPieceLight(const seg_t& seg, int32_t sectorlight, fixed_t scale) {
  ColumnDrawerState& c = columnstate;
  const int32_t level = R_WallLightLevelOf(sectorlight, seg);
  if (viewfixedcolormap) {
    c.col_colormap = viewfixedcolormap;
  } else {
    // Scaled to a width of 320 so that light falls off alike at every resolution: scale 65536
    // gives index 16 at width 320 and 8 at 640, before the cap.
    const int64_t index = std::min<int64_t>(int64_t{scale >> 12} * 320 / ScreenWidth, MAXLIGHTSCALE - 1);
    c.col_colormap = currentwalllighttable[level][index];
  }
  if (!DrawersAre32Bit) return;
  c.col_colormap32 = R_Colormap32For(c.col_colormap);
  if (viewfixedcolormap) {
    c.col_light32 = viewfixedcolormapnum == 32 ? -1 : R_ColormapToLightFactor(viewfixedcolormap);
  } else if (forcecolormaps) {
    c.col_light32 = R_ColormapToLightFactor(c.col_colormap);
  } else {
    // The 32-bit table is indexed 128 times finer, and the product can exceed 32 bits before the
    // cap applies.
    const int64_t index = std::min<int64_t>(int64_t{scale >> 5} * 320 / ScreenWidth, MAXLIGHTSCALE32 - 1);
    c.col_light32 = walllightfactors[level][index];
  }
}

struct TSideColumn {
  int32_t x;
  fixed_t scale;
  fixed_t iscale;
  int32_t topclip, bottomclip;  // the rows strictly between are drawn
};

void DrawPiece(const drawseg_t& ds, const TSideColumn& column, int32_t piece, DrawerId drawer) {
  ColumnDrawerState& c = columnstate;
  // In 64 bits: a slab more than 32767 units from the eye.
  const int64_t anchor = int64_t{ds.slabtop[piece]} - viewz + ds.slabside->RowOffset;
  // The 16.16 row of the piece's top edge. With the centre at row 100, scale 65536, an anchor of
  // 64 units and a height of 32, top is row 36 and rows 37..68 are drawn, unless the clips cut
  // them.
  const int64_t top = int64_t{centeryfrac} - ((anchor * column.scale) >> FRACBITS);
  const int64_t height = (int64_t{ds.slabtop[piece]} - ds.slabbottom[piece]) / FRACUNIT;
  const int64_t first = std::max<int64_t>((top + FRACUNIT) / FRACUNIT, column.topclip + 1);
  const int64_t last = std::max<int64_t>(std::min<int64_t>((top + height * column.scale) / FRACUNIT, column.bottomclip - 1), 0);
  if (first > last) return;
  SetPieceLight(*ds.curline, ds.slablight[piece], column.scale);
  c.col_x = column.x;
  c.col_yl = static_cast<int32_t>(first);
  c.col_yh = static_cast<int32_t>(last);
  c.col_iscale = column.iscale;
  // Only the low 32 bits go to the drawer; the rows were already found from the full value.
  c.col_texturemid = M_Low32(anchor);
  // While the depth buffer runs, the column's scale is passed along as its depth.
  if (depthbufferactive) R_DepthColumnWriteAt(drawer, static_cast<uint32_t>(column.scale));
  else R_RunColumnDrawer(drawer);
}

// The column's scale and texel step: stepped in 16.16 from the range's
// first column, or in double on ranges whose scale was clamped.
bool ColumnScale(const drawseg_t& ds, int32_t x, fixed_t& scale, fixed_t& iscale) {
  if (ds.floatscale) {
    const double fscale = ds.fscale1 + (x - ds.x1) * ds.fscalestep;
    scale = M_Low32(M_RoundExtended(fscale));
    // The reciprocal of the scale in 16.16: a scale of 131072, twice life size, steps 32768, half
    // a texel per row.
    double step = 4294967296.0 / fscale;
    // Bounds the step so the cast to fixed_t cannot overflow; the next line keeps it from coming
    // too close to zero, with its sign preserved.
    step = std::clamp(step, -MAXSIDESTEP, MAXSIDESTEP);
    if (std::fabs(step) < MINSIDESTEP) step = step < 0 ? -MINSIDESTEP : MINSIDESTEP;
    iscale = static_cast<fixed_t>(step);
  } else {
    scale = M_Low32(ds.scale1 + int64_t{x - ds.x1} * ds.scalestep);
    // The dividend is 64-bit because 2^32 does not fit in 32 bits, and the test on scale avoids
    // dividing by zero.
    iscale = scale > 0 ? static_cast<fixed_t>(static_cast<uint32_t>((uint64_t{1} << 32) / static_cast<uint32_t>(scale))) : 0;
  }
  // A scale of zero or less tells the caller to skip the column.
  return scale > 0;
}

}  // namespace

void R_Setup3DFloorSides(drawseg_t* ds, sector_t* front, sector_t* back) {
  if (!ds || !front || !back) return;
  const sector_t* cb = P_3dFloorControl(back);
  // A slab in the front sector alone gives this range no sides.
  if (!cb) return;
  const sector_t* cf = P_3dFloorControl(front);
  if (cf) SetupBetweenSlabs(*ds, *front, *back, *cf, *cb);
  else SetupBackSlab(*ds, *front, *back, *cb);
}

void R_Render3DFloorMaskedRange(drawseg_t* ds, int32_t x1, int32_t x2) {
  if (!ds->slabmaskedcolumns || !ds->slabside || ds->slabcount <= 0) return;
  const int32_t texture = TextureTranslation[static_cast<size_t>(ds->slabside->MiddleTexture)];
  if (texture <= 0) return;
  ColumnDrawerState& c = columnstate;
  c.col_textureheight = wallrange::DrawHeight(texture);
  // The batch drawer is used only for columns 128 rows high.
  const DrawerId drawer = c.col_textureheight == 128 ? drawerslots.wallbatchcolumnfunc : drawerslots.wallcolumnfunc;
  c.col_width = 1;
  for (int32_t x = std::max(x1, ds->x1); x <= std::min(x2, ds->x2); x++) {
    int16_t& entry = ds->slabmaskedcolumns[x];
    // Missing clip arrays mean -1 and viewheight, which leave the whole view open because the clip
    // rows themselves are not drawn.
    TSideColumn column{x, 0, 0, ds->sprtopclip ? ds->sprtopclip[x] : -1,
                       ds->sprbottomclip ? ds->sprbottomclip[x] : viewheight};
    if (entry == SIDEDRAWN || !ColumnScale(*ds, x, column.scale, column.iscale)) continue;
    // The low three bits choose the subcolumn, while the fetch below takes the whole entry as
    // unsigned, so -1 is passed as 65535.
    c.col_subcolumn = entry & 7;
    R_FetchMaskedWallColumn(texture, static_cast<uint16_t>(entry));
    for (int32_t piece = 0; piece < std::min(ds->slabcount, 2); piece++) DrawPiece(*ds, column, piece, drawer);
    // Marked after all its pieces, since both need the same column; columns skipped for their
    // scale stay unmarked.
    entry = SIDEDRAWN;
  }
}
