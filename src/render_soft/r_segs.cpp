/*
 * Turns a visible column range of the current seg into a drawn wall and a draw-seg record.
 * R_ClipAndRenderWallRange trims the range, hands sloped lines elsewhere and chooses between
 * fixed-point and floating-point scales; both paths meet in DrawRange. That sets up tiers, light,
 * edges and planes in the shared seg_ variables, runs the seg loop and completes the record's
 * silhouette and clips. The input is global as well: curline, frontsector, backsector and the view
 * must be set beforehand. A record counts as used only once DrawRange advances ds_p.
 */
#include "render_soft/r_segs.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_slopedwalls.h"
#include "render_soft/r_viewbuffer.h"
#include "render_soft/r_wallrange.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/r_geometry.h"
#include "world/tz_walls.h"

// The number of records in use, and so also the index of the next one.
int32_t ds_p = 0;
bool linesolidfromfrontseen = false;

namespace {

using namespace wallrange;

constexpr int16_t ML_UPPERUNPEGGED = 0x08;
constexpr int16_t ML_LOWERUNPEGGED = 0x10;

// Records stay where they are from frame to frame.
std::vector<std::unique_ptr<drawseg_t[]>> drawsegchunks;
// The level of the last warning about running out.
int32_t warnedepisode = -1;
int32_t warnedmap = -1;

// A scale limit paired with the number of fraction bits kept in wall rows.
struct TPrecision {
  fixed_t scalelimit;
  int32_t heightbits;
};
// Each entry halves the product of limit and unit while the wall height it serves doubles. Height
// times scale times unit thus stays below 2^31: under 256 units that is 2^8 x 2^11 x 2^12. Change
// limit and bits only with this product in mind.
constexpr TPrecision precisions[9] = {{0x8000000, 12}, {0x4000000, 12}, {0x4000000, 11}, {0x2000000, 11},
                                      {0x2000000, 10}, {0x1000000, 10}, {0x1000000, 9},  {0x800000, 9},
                                      {0x400000, 9}};

// A range of one height at both ends; heights from the eye in 64 bits, as a
// sector may reach more than 32767 units above or below it.
struct TFlatRange : TRange {
  // Top and bottom belong to the front sector, high and low to the back one. DrawRange starts high
  // and low as copies of top and bottom, so a range without a back sector shows no step.
  int64_t worldtop, worldbottom, worldhigh, worldlow;
};

int64_t FromEye(fixed_t height) { return int64_t{height} - viewz; }

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The fixed loops' edges take heights within 32767 units of the eye.
bool EdgesFitFixedPath() {
  // Both sectors count, as either can supply an edge. A ceiling at 30000 units seen from an eye at
  // -5000 is 35000 away and sends the range to the floating-point path.
  const sector_t& f = *frontsector;
  if (!Fits32(FromEye(f.CeilingHeight)) || !Fits32(FromEye(f.FloorHeight))) return false;
  return !backsector || (Fits32(FromEye(backsector->CeilingHeight)) && Fits32(FromEye(backsector->FloorHeight)));
}

// Also used for a two-sided line that is solid from the front, so backsector may be set here.
void SetupOneSided(TFlatRange& r) {
  const sector_t& f = *frontsector;
  const int32_t texture = Translated(curline->sidedef->MiddleTexture);
  seg_markfloor = seg_markceiling = true;
  if (texture) {
    // The anchor is the height of the texture's top from the eye. Lower unpegged stands the
    // texture on the floor: floor 41 below the eye and a 128-high texture give 87. Otherwise the
    // texture hangs from the ceiling.
    const fixed_t defaultmid = M_Low32((curline->linedef->flags & ML_LOWERUNPEGGED)
                                           ? FromEye(f.FloorHeight) + TextureHeightFixed[static_cast<size_t>(texture)]
                                           : r.worldtop);
    SetTier(texture, seg_midtexture, seg_midtexturemid, TierAnchor(TZ_WallMidTextureMid, defaultmid, texture),
            seg_midtextureheight, seg_midcolfunc);
  }
  SetSolidSilhouette(*r.ds);
}

bool DiffersInTagAndMidSector(const sector_t& f, const sector_t& b) {
  return f.MidSector != b.MidSector && f.Tag != b.Tag;
}

// The floor needs marking where the back sector's floor would not simply continue the same plane:
// another height, picture, light, angle, offset or the like. A front sector with a heightsec is
// marked regardless.
bool MarkFloor(const TFlatRange& r, const sector_t& f, const sector_t& b) {
  return r.worldlow != r.worldbottom || f.FloorPicture != b.FloorPicture || f.LightLevel != b.LightLevel ||
         f.FloorAngle != b.FloorAngle || f.FloorAngleX != b.FloorAngleX || f.FloorAngleY != b.FloorAngleY ||
         f.FloorXOffset != b.FloorXOffset || f.FloorYOffset != b.FloorYOffset ||
         f.floorlightsec != b.floorlightsec || f.flags != b.flags || f.heightsec >= 0 ||
         DiffersInTagAndMidSector(f, b);
}

// Compares worldtop after SetupTwoSided has levelled two sky ceilings, so a height difference
// between skies alone does not mark. A heightsec forces marking only below a ceiling that is not
// sky.
bool MarkCeiling(const TFlatRange& r, const sector_t& f, const sector_t& b) {
  return r.worldhigh != r.worldtop || f.CeilingPicture != b.CeilingPicture || f.LightLevel != b.LightLevel ||
         f.CeilingAngle != b.CeilingAngle || f.CeilingAngleX != b.CeilingAngleX ||
         f.CeilingAngleY != b.CeilingAngleY || f.CeilingXOffset != b.CeilingXOffset ||
         f.CeilingYOffset != b.CeilingYOffset || f.ceilinglightsec != b.ceilinglightsec || f.flags != b.flags ||
         (f.heightsec >= 0 && !SkyFlat(f.CeilingPicture)) || DiffersInTagAndMidSector(f, b);
}

// For a solid range SetupOneSided has already set silhouette, marks and middle tier. Only the back
// heights, the upper and lower tiers and the slab sides are then added here.
void SetupTwoSided(TFlatRange& r, bool solid) {
  drawseg_t& ds = *r.ds;
  const sector_t& f = *frontsector;
  const sector_t& b = *backsector;
  if (!solid) {
    ds.sprtopclip = ds.sprbottomclip = nullptr;
    ds.silhouette = 0;
    // A front floor higher than the back one hides what lies behind it up to its own height; a
    // back floor above the eye hides at any height.
    if (b.FloorHeight < f.FloorHeight) {
      ds.silhouette |= SIL_BOTTOM;
      ds.bsilheight = f.FloorHeight;
    } else if (b.FloorHeight > viewz) {
      ds.silhouette |= SIL_BOTTOM;
      ds.bsilheight = SILALWAYSBOTTOM;
    }
    if (b.CeilingHeight > f.CeilingHeight) {
      ds.silhouette |= SIL_TOP;
      ds.tsilheight = f.CeilingHeight;
    } else if (b.CeilingHeight < viewz) {
      ds.silhouette |= SIL_TOP;
      ds.tsilheight = SILALWAYSTOP;
    }
    // No opening is left, so constant clip rows are used. Being non-null, they also keep
    // FinishRange from replacing them with saved copies.
    if (doorclosed || b.CeilingHeight <= f.FloorHeight) {
      ds.sprbottomclip = MinusOneColumns;
      ds.bsilheight = SILALWAYSBOTTOM;
      ds.silhouette |= SIL_BOTTOM;
    }
    if (doorclosed || b.FloorHeight >= f.CeilingHeight) {
      ds.sprtopclip = viewheightarray.data();
      ds.tsilheight = SILALWAYSTOP;
      ds.silhouette |= SIL_TOP;
    }
  }
  r.worldhigh = FromEye(b.CeilingHeight);
  r.worldlow = FromEye(b.FloorHeight);
  // Between two sky ceilings the upper wall must not appear. With front 256 and back 128, top
  // drops to 128 and the test for an upper tier fails. This has to precede the marks and the
  // tiers, which read worldtop.
  if (SkyFlat(f.CeilingPicture) && SkyFlat(b.CeilingPicture)) r.worldtop = r.worldhigh;
  if (!solid) {
    // With one sector on both sides the planes run on unchanged. With the opening shut, nothing
    // behind continues them, so both are marked.
    if (curline->FrontSector == curline->BackSector) {
      seg_markfloor = seg_markceiling = false;
    } else if (b.CeilingHeight <= f.FloorHeight || b.FloorHeight >= f.CeilingHeight) {
      seg_markfloor = seg_markceiling = true;
    } else {
      seg_markfloor = MarkFloor(r, f, b);
      seg_markceiling = MarkCeiling(r, f, b);
    }
  }
  const side_t& side = *curline->sidedef;
  const int16_t lineflags = curline->linedef->flags;
  const int32_t top = Translated(side.TopTexture);
  if (r.worldhigh < r.worldtop && top) {
    // Upper unpegged hangs the texture from the front ceiling. Otherwise its bottom rests on the
    // back ceiling and moves with it: back ceiling 31 above the eye plus 128 gives a top at 159.
    const fixed_t defaultmid = M_Low32((lineflags & ML_UPPERUNPEGGED)
                                           ? r.worldtop
                                           : FromEye(b.CeilingHeight) + TextureHeightFixed[static_cast<size_t>(top)]);
    SetTier(top, seg_toptexture, seg_toptexturemid, TierAnchor(TZ_WallTopTextureMid, defaultmid, top),
            seg_toptextureheight, seg_topcolfunc);
  }
  const int32_t bottom = Translated(side.BottomTexture);
  if (r.worldlow > r.worldbottom && bottom) {
    // Lower unpegged measures from the top of the wall, so the pattern holds still as the back
    // floor moves; otherwise the texture's top follows that floor.
    const fixed_t defaultmid = M_Low32((lineflags & ML_LOWERUNPEGGED) ? r.worldtop : r.worldlow);
    SetTier(bottom, seg_bottomtexture, seg_bottomtexturemid, TierAnchor(TZ_WallBottomTextureMid, defaultmid, bottom),
            seg_bottomtextureheight, seg_bottomcolfunc);
  }
  R_Setup3DFloorSides(r.ds, frontsector, backsector);
  // A solid range shows its middle texture as the middle tier already, so it gets no masked range.
  if (side.MiddleTexture && !solid) SetMaskedRange(r);
}

// Must follow the tier set-up, whose result AnyTier reads. Without texture the function returns
// before setting offsets and light.
void SetupTextureAndLight(const drawseg_t& ds) {
  seg_segtextured = AnyTier(ds);
  if (!seg_segtextured) return;
  SetViewOffset();
  AddSideOffsets();
  SetupLight(ds);
}

// The 64-bit row of a height at the range's first column, and its step.
int64_t Frac(int64_t height, const drawseg_t& ds) {
  // Heights arrive already shifted to seg_heightbits. At 12 bits, centre row 100 is 409600; an
  // edge 64 units above the eye at scale 1.0 takes off 262144, leaving 147456, which is row 36.
  return int64_t{centeryfrac / (1 << (16 - seg_heightbits))} - ((height * ds.scale1) >> 16);
}
// The centre term keeps the integer division of the fixed form, so both forms start from the same
// centre.
double FracF(int64_t height, const drawseg_t& ds) {
  return static_cast<double>(centeryfrac / (1 << (16 - seg_heightbits))) - height * ds.fscale1 / 65536.0;
}

// The row of one edge at the range's first column and its step, in the
// range's own form. The fixed form's heights fit 32 bits (EdgesFitFixedPath).
void SetEdge(int64_t height, const TFlatRange& r, int64_t& frac, int32_t& step, double& fracf, double& stepf) {
  // Only the variables of the range's own form are written; the others keep values of earlier
  // ranges, so the loop run must match floatpath. The step is negated because rows count
  // downwards: as the scale grows, an edge above the eye moves up.
  const drawseg_t& ds = *r.ds;
  if (r.floatpath) {
    fracf = FracF(height, ds);
    stepf = -ds.fscalestep * static_cast<double>(height) / 65536.0;
  } else {
    frac = Frac(height, ds);
    step = -FixedMul(ds.scalestep, M_Low32(height));
  }
}

void SetupSteps(const TFlatRange& r, bool twosided) {
  // Brings 16.16 heights to seg_heightbits fraction bits, so R_SetWallHeightPrecision must have
  // run for this range.
  const int32_t shift = 16 - seg_heightbits;
  SetEdge(r.worldtop >> shift, r, seg_topfrac, seg_topstep, seg_topfracf, seg_topstepf);
  SetEdge(r.worldbottom >> shift, r, seg_bottomfrac, seg_bottomstep, seg_bottomfracf, seg_bottomstepf);
  if (!twosided) return;
  // Depends on the heights and not on a texture, so an untextured step gets its edge too.
  if (r.worldhigh < r.worldtop)
    SetEdge(r.worldhigh >> shift, r, seg_pixhigh, seg_pixhighstep, seg_pixhighf, seg_pixhighstepf);
  if (r.worldlow > r.worldbottom)
    SetEdge(r.worldlow >> shift, r, seg_pixlow, seg_pixlowstep, seg_pixlowf, seg_pixlowstepf);
}

void FinishRange(const TRange& r) {
  drawseg_t& ds = *r.ds;
  // R_MarkClosedColumns writes solidcolumns, so the order of these tests matters: it runs only
  // without a middle texture and with a plane marked, but before the test for a back sector. The
  // silhouettes added below then cause the clips to be saved.
  if (!seg_midtexture && (seg_markfloor || seg_markceiling) && R_MarkClosedColumns(r.start, r.stop) && backsector) {
    if (!(ds.silhouette & SIL_BOTTOM)) {
      ds.silhouette |= SIL_BOTTOM;
      ds.bsilheight = backsector->FloorHeight;
    }
    if (!(ds.silhouette & SIL_TOP)) {
      ds.silhouette |= SIL_TOP;
      ds.tsilheight = backsector->CeilingHeight;
    }
  }
  // Slab sides are drawn within the clip rows too.
  const bool masked = seg_maskedtexture || ds.slabmaskedcolumns;
  // Clip rows already set, such as the constant ones of a shut opening, are kept. The saving comes
  // before the masked silhouettes below, which is fine because masked alone is enough to trigger
  // it.
  if ((masked || (ds.silhouette & SIL_TOP)) && !ds.sprtopclip) ds.sprtopclip = SaveClips(ceilingclip, r);
  if ((masked || (ds.silhouette & SIL_BOTTOM)) && !ds.sprbottomclip) ds.sprbottomclip = SaveClips(floorclip, r);
  if (seg_maskedtexture) {
    if (!(ds.silhouette & SIL_TOP)) {
      ds.silhouette |= SIL_TOP;
      ds.tsilheight = SILALWAYSTOP;
    }
    if (!(ds.silhouette & SIL_BOTTOM)) {
      ds.silhouette |= SIL_BOTTOM;
      ds.bsilheight = SILALWAYSBOTTOM;
    }
  }
}

// Steps 7 to 17 of a range whose scales are set.
void DrawRange(TFlatRange r) {
  const sector_t& f = *frontsector;
  r.worldtop = FromEye(f.CeilingHeight);
  r.worldbottom = FromEye(f.FloorHeight);
  r.worldhigh = r.worldtop;
  r.worldlow = r.worldbottom;
  // Sets the bits that SetupSteps shifts by and the scale limit for this range's height.
  R_SetWallHeightPrecision(frontsector);
  ClearTiers(*r.ds);
  const bool solid = R_LineSolidFromFront(curline->linedef);
  // Stays true until R_ClearWallScales, once one such line has been met.
  linesolidfromfrontseen |= solid;
  if (!backsector || solid) SetupOneSided(r);
  if (backsector) SetupTwoSided(r, solid);
  SetupTextureAndLight(*r.ds);
  // A floor at or above the eye, or a ceiling at or below it, cannot be seen. Sky ceilings and
  // sectors with a heightsec are exempt. This corrects marks made by the set-ups above and must
  // come before SetupPlanes.
  if (f.heightsec < 0) {
    if (f.FloorHeight >= viewz) seg_markfloor = false;
    if (f.CeilingHeight <= viewz && !SkyFlat(f.CeilingPicture)) seg_markceiling = false;
  }
  SetupSteps(r, backsector && !solid);
  SetupPlanes(r);
  seg_x = r.start;
  seg_stopx = r.stop + 1;
  seg_curline = curline;
  CallSegLoop(r);
  // Solid ranges got their silhouette in SetupOneSided and need no closing step.
  if (!solid) FinishRange(r);
  // Only now does the record count; until here R_NewDrawSeg would hand out the same one again.
  ds_p++;
}

}  // namespace

// Chunks are separate allocations, so a record's address stays valid when the chunk list grows.
drawseg_t* R_DrawSeg(int32_t index) {
  return &drawsegchunks[static_cast<size_t>(index / DRAWSEGCHUNK)][index % DRAWSEGCHUNK];
}

// Keeps the chunks for reuse, so records handed out later still hold old contents.
void R_ClearDrawSegs() { ds_p = 0; }

void R_ClearWallScales() {
  std::fill(std::begin(seg_columnscales), std::end(seg_columnscales), 0);
  linesolidfromfrontseen = false;
}

// Returns the record at ds_p without advancing it, or nullptr when the list is full, with one
// warning per level. Callers must handle nullptr.
drawseg_t* R_NewDrawSeg() {
  if (ds_p == MAXDRAWSEGS) {
    if (warnedepisode != gameepisode || warnedmap != gamemap) {
      warnedepisode = gameepisode;
      warnedmap = gamemap;
      I_Warning("R_NewDrawSeg(): ds_p = MAXDRAWSEGS\r\n");
    }
    return nullptr;
  }
  // As ds_p advances one at a time, one more chunk is enough whenever it reaches the end of those
  // allocated.
  if (static_cast<size_t>(ds_p / DRAWSEGCHUNK) == drawsegchunks.size())
    drawsegchunks.push_back(std::make_unique<drawseg_t[]>(DRAWSEGCHUNK));
  drawseg_t* ds = R_DrawSeg(ds_p);
  // Clears a mark that an earlier range may have left in a reused record; R_RenderWallRange sets
  // it again.
  ds->floatscale = 0;
  ds->index = ds_p;
  return ds;
}

int32_t R_WallLightLevel(const sector_t& front, const seg_t& seg) { return R_WallLightLevelOf(front.LightLevel, seg); }

// Sixteen sector light steps make one level. Light 160 gives 10; with fake contrast a wall along
// the x axis gets 9 and one along the y axis 11. The clamp keeps the result a valid row index even
// with extra light.
int32_t R_WallLightLevelOf(int32_t sectorlight, const seg_t& seg) {
  int32_t light = (sectorlight >> 4) + viewextralight;
  if (r_fakecontrast) {
    if (seg.Vertex1->y == seg.Vertex2->y) light--;
    else if (seg.Vertex1->x == seg.Vertex2->x) light++;
  }
  return std::clamp(light, 0, LIGHTLEVELS - 1);
}

uint8_t** R_WallLightRow(const sector_t& front, const seg_t& seg) {
  return currentwalllighttable[R_WallLightLevel(front, seg)];
}

// The same line stays an ordinary two-sided one when the viewpoint is on its other side.
bool R_LineSolidFromFront(const line_t* line) {
  return (line->wallflags & WF_SOLIDFROMFRONT) && R_PointOnLineSide(viewx, viewy, *line) == 0;
}

// Uses the first entry below 256 units and moves one on at each doubling. A height of 1000 gives
// 1000 >> 7 = 7, then 3, then 1: two steps, entry 2. From 32768 units the last entry serves.
void R_SetWallHeightPrecision(const sector_t* front) {
  const int64_t height = std::max<int64_t>(1, (int64_t{front->CeilingHeight} - front->FloorHeight) >> 16);
  int32_t index = 0;
  for (int64_t n = height >> 7; n > 1 && index < 8; n >>= 1) index++;
  seg_scalelimit = precisions[index].scalelimit;
  seg_heightbits = precisions[index].heightbits;
  seg_heightunit = 1 << seg_heightbits;
}

bool R_MarkClosedColumns(int32_t start, int32_t stop) {
  bool closed = false;
  for (int32_t x = start; x <= stop; x++) {
    // A free row needs floorclip at least two above ceilingclip: 49 and 51 leave row 50 open, 49
    // and 50 leave none.
    if (floorclip[x] > ceilingclip[x] + 1) continue;
    solidcolumns[x] = 1;
    closed = true;
  }
  return closed;
}

void R_ClipAndRenderWallRange(int32_t start, int32_t stop) {
  while (start <= stop && solidcolumns[start]) start++;
  while (stop >= start && solidcolumns[stop]) stop--;
  // Only the ends were trimmed, so solid columns inside the range remain part of it.
  if (start > stop) return;
  line_t* line = curline->linedef;
  if (line->renderflags & LRF_SLOPED) {
    R_StoreSlopedWallRange(start, stop);
    return;
  }
  drawseg_t* ds = NewRange(start, stop);
  // With the record list full the wall is not drawn.
  if (!ds) return;
  // Long segs go straight to the floating-point path without trying fixed scales.
  if (curline->length >= 256) {
    R_RenderWallRange(ds, start, stop);
    return;
  }
  bool overflow = false;
  const fixed_t scale1 = R_ScaleFromGlobalAngleOverflow(viewangle + columnangle[static_cast<size_t>(start)], overflow);
  fixed_t scale2 = scale1;
  if (!overflow && start < stop)
    scale2 = R_ScaleFromGlobalAngleOverflow(viewangle + columnangle[static_cast<size_t>(stop)], overflow);
  // A near wall seen through a 3D floor's slab also needs the float path.
  const bool slab = precisescalefromglobalangle && std::max(scale1, scale2) > DEFAULTSCALELIMIT && backsector &&
                    backsector->MidSector != -1;
  if (overflow || slab || !EdgesFitFixedPath()) {
    R_RenderWallRange(ds, start, stop);
    return;
  }
  ds->scale1 = scale1;
  ds->scale2 = scale2;
  // A single column has no distance to divide by. Over columns 10 to 20, scales 65536 and 98304
  // give a step of 3276; truncation ends the range at 98296, just short of scale2.
  ds->scalestep = start < stop ? (scale2 - scale1) / (stop - start) : 0;
  seg_scale = scale1;
  seg_scalestep = ds->scalestep;
  // The four zeros are the heights, which DrawRange fills in.
  DrawRange({{ds, start, stop, false}, 0, 0, 0, 0});
}

// The floating-point path: floatscale marks the record, and the true passed on makes SetEdge write
// the double variables.
void R_RenderWallRange(drawseg_t* ds, int32_t start, int32_t stop) {
  SetPreciseScales(ds, start, stop);
  ds->floatscale = 1;
  DrawRange({{ds, start, stop, true}, 0, 0, 0, 0});
  if (!ds->maskedtexturecol) return;
  // Again within the range's own scale limit, which the range set: the masked
  // pass clips sprites by these.
  SetPreciseDrawSegScales(ds, start, stop);
}

void R_ResetWallRanges() {
  seg_scalelimit = DEFAULTSCALELIMIT;
  seg_heightbits = 12;
  seg_heightunit = 1 << 12;
  // No level matches -1, so the warning can appear again even if the same level is started anew.
  warnedepisode = warnedmap = -1;
}
