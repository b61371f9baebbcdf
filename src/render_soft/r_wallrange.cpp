/*
 * Prepares one range of view columns of the current seg and hands it to a seg loop. NewRange
 * starts the drawseg and sets the seg's normal, which SetViewOffset needs; the other steps then
 * fill in scales, tiers, clips, light and planes. Results go partly into the drawseg and partly
 * into seg_ globals, so only one range can be in preparation at a time. CallSegLoop comes last,
 * since it picks the loop from the drawseg's slab fields.
 */
#include "render_soft/r_wallrange.h"

#include <algorithm>

#include "Base/m_fixed.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_scale.h"
#include "render_soft/r_seggeometry.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_viewbuffer.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/r_leveldata.h"

namespace wallrange {

int32_t DrawHeight(int32_t texture) {
  const int32_t height = TextureTable[static_cast<size_t>(texture)].height;
  // The bit test passes powers of two: 64 & 63 is 0, so 64 becomes 128, while 72 & 71 is 64, so 72
  // stays. Heights of zero or less become 1, which keeps the period in Anchored above zero.
  const bool repeated = height > 1 && height < 128 && (height & (height - 1)) == 0;
  return repeated ? 128 : std::max(height, 1);
}

drawseg_t* NewRange(int32_t start, int32_t stop) {
  drawseg_t* ds = R_NewDrawSeg();
  // Without a record the line is not marked as seen and no seg_ value is set here, so the caller
  // must test for null before any other step.
  if (!ds) return nullptr;
  ds->curline = curline;
  // Kept in the record because SetupLight and CallSegLoop decide by it later.
  ds->slabclip = CurrentSlabClip;
  curline->linedef->flags |= ML_SEEN;
  seg_normalangle = curline->angle + ANG90;
  seg_distance = R_SegDistanceFromView(curline);
  ds->x1 = start;
  ds->x2 = stop;
  return ds;
}

void SetPreciseDrawSegScales(drawseg_t* ds, int32_t start, int32_t stop) {
  const double fscale1 = R_PreciseScaleFromGlobalAngle(viewangle + columnangle[static_cast<size_t>(start)]);
  // A range of one column has no second angle to measure, so both ends share one scale.
  const double fscale2 =
      start < stop ? R_PreciseScaleFromGlobalAngle(viewangle + columnangle[static_cast<size_t>(stop)]) : fscale1;
  ds->fscale1 = fscale1;
  // The difference is spread over the gaps between columns, not the columns: 10 to 14 makes 4
  // steps, so the last column lands on fscale2. One column would divide by zero and gets step 0.
  ds->fscalestep = start < stop ? (fscale2 - fscale1) / (stop - start) : 0;
  ds->scale1 = M_Low32(M_RoundExtended(fscale1));
  ds->scale2 = M_Low32(M_RoundExtended(fscale2));
  ds->scalestep = M_Low32(M_RoundExtended(ds->fscalestep));
}

void SetPreciseScales(drawseg_t* ds, int32_t start, int32_t stop) {
  SetPreciseDrawSegScales(ds, start, stop);
  seg_scalef = ds->fscale1;
  seg_scalestepf = ds->fscalestep;
  seg_scale = ds->scale1;
  seg_scalestep = ds->scalestep;
}

void ClearTiers(drawseg_t& ds) {
  // Texture number 0 stands for "no tier" here, and AnyTier tests for just that.
  seg_midtexture = seg_toptexture = seg_bottomtexture = 0;
  seg_maskedtexture = false;
  ds.maskedtexturecol = nullptr;
  ds.slabmaskedcolumns = nullptr;
  ds.slabsector = nullptr;
}

int32_t Translated(int32_t texture) { return TextureTranslation[static_cast<size_t>(texture)]; }

bool SkyFlat(int32_t picture) { return picture == skyflatnum; }

fixed_t Anchored(fixed_t anchor, int32_t texture) {
  const side_t& side = *curline->sidedef;
  // Two periods are at work: the row offset wraps at the texture's own height, the sum at the
  // drawn height. For a 64-row texture, offset 70 becomes 6; with an anchor of 100 rows the result
  // is 106, within 128.
  const fixed_t rowoffset = PositiveMod(side.RowOffset, TextureHeightFixed[static_cast<size_t>(texture)]);
  return PositiveMod(M_AddWrap(anchor, rowoffset), DrawHeight(texture) * FRACUNIT);
}

fixed_t TierAnchor(fixed_t (*game)(const seg_t*), fixed_t defaultmid, int32_t texture) {
  // Both fields are set before the call because the callback is passed nothing but the seg and has
  // to find them in this shared record.
  RendererLevelData.ViewZ = viewz;
  RendererLevelData.DefaultTextureMid = defaultmid;
  const fixed_t mid = (curline->linedef->wallflags & WF_GAMEWALL) ? game(curline) : defaultmid;
  return Anchored(mid, texture);
}

void SetTier(int32_t texture, int32_t& number, fixed_t& mid, fixed_t anchor, int32_t& height, DrawerId& drawer) {
  number = texture;
  mid = anchor;
  height = DrawHeight(texture);
  // The test is on the drawn height, so a 64-row texture, repeated to 128, also takes the 128-row
  // drawer.
  drawer = height == 128 ? drawerslots.wallcolumnfunc128 : drawerslots.wallcolumnfunc;
}

void SetSolidSilhouette(drawseg_t& ds) {
  ds.silhouette = SIL_BOTTOM | SIL_TOP;
  // These point at shared arrays and are not copies, so the drawseg owns no clip rows here.
  ds.sprtopclip = viewheightarray.data();
  ds.sprbottomclip = MinusOneColumns;
  ds.bsilheight = SILALWAYSBOTTOM;
  ds.tsilheight = SILALWAYSTOP;
}

void SetMaskedRange(const TRange& r) {
  // The pointer is shifted back by start so that the view column is the index: for 100..119, 20
  // entries are taken and index 100 is the first. Only start..stop may be indexed.
  r.ds->maskedtexturecol = R_NewOpenings(r.stop - r.start + 1) - r.start;
  seg_maskedtexturecol = r.ds->maskedtexturecol;
  seg_maskedtexture = true;
}

void SetViewOffset() {
  const fixed_t offset = R_SegOffsetFromView(curline);
  // The subtraction wraps around the full circle, so comparing with a half turn tells on which
  // side the first vertex lies, even across angle 0.
  seg_offset = seg_normalangle - firstvertexangle < ANG180 ? -offset : offset;
  seg_centerangle = ANG90 + viewangle - seg_normalangle;
}

bool AnyTier(const drawseg_t& ds) {
  return seg_midtexture || seg_toptexture || seg_bottomtexture || seg_maskedtexture || ds.slabmaskedcolumns;
}

void AddSideOffsets() {
  // Adds to the value SetViewOffset stored, so it must run after it and once per range.
  seg_offset = M_AddWrap(M_AddWrap(seg_offset, curline->sidedef->TextureOffset), curline->offset);
}

void SetupLight(const drawseg_t& ds) {
  // A fixed colormap overrides sector light; the light levels then keep their earlier values.
  if (viewfixedcolormap) {
    seg_walllights = fixedwalllightrow;
    return;
  }
  columnstate.col_lightlevel = R_WallLightLevel(*frontsector, *curline);
  seg_walllights = currentwalllighttable[columnstate.col_lightlevel];
  // Below a 3D floor's window the walls take the slab's light.
  if (ds.slabclip) {
    // A negative MidSector means there is no slab sector, and the front sector's own light serves.
    const int32_t slab = frontsector->MidSector;
    seg_lowerlightlevel = R_WallLightLevel(slab >= 0 ? Sectors[slab] : *frontsector, *curline);
    seg_lowerwalllights = currentwalllighttable[seg_lowerlightlevel];
  }
}

void SetupPlanes(const TRange& r) {
  // A mark without a plane is cleared, so the seg loop never marks into a null plane.
  if (seg_markceiling) {
    if (ceilingplane) ceilingplane = R_PlaneForRange(ceilingplane, r.start, r.stop);
    else seg_markceiling = false;
  }
  if (seg_markfloor) {
    // Compares with the ceiling plane as just updated, so the ceiling step must come first. A
    // floor sharing that plane goes through R_CheckPlane, because the ceiling has already taken
    // this range on it.
    if (!floorplane) seg_markfloor = false;
    else if (floorplane == ceilingplane) floorplane = R_CheckPlane(floorplane, r.start, r.stop);
    else floorplane = R_PlaneForRange(floorplane, r.start, r.stop);
  }
  seg_ceilingplane = ceilingplane;
  seg_floorplane = floorplane;
}

void CallSegLoop(const TRange& r) {
  const drawseg_t& ds = *r.ds;
  // Slots 0 to 3 are the floating-point loops and 4 to 7 their fixed counterparts. With slabclip
  // set, no slabsector and no float path, the slot is 1 + 4 = 5. Slots 3 and 7 use no slab data,
  // so their loops get null.
  int32_t slot = ds.slabclip ? (ds.slabsector ? 0 : 1) : (ds.slabsector ? 2 : 3);
  if (!r.floatpath) slot += 4;
  const TSegLoop loop = segloopfunc[static_cast<size_t>(slot)];
  if (loop) loop((slot & 3) == 3 ? nullptr : r.ds);
}

const int16_t* SaveClips(const int16_t* clips, const TRange& r) {
  int16_t* slice = R_NewOpenings(r.stop - r.start + 1);
  // stop is inclusive, hence the + 1; the result is shifted by start as in SetMaskedRange.
  std::copy(clips + r.start, clips + r.stop + 1, slice);
  return slice - r.start;
}

}  // namespace wallrange
