#include "render_soft/r_slopedwalls.h"

#include <climits>

#include "Base/m_fixed.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_bsp.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_scale.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_wallrange.h"
#include "world/p_maprecords.h"
#include "world/p_slopes.h"
#include "world/tz_walls.h"

namespace {

using namespace wallrange;

// A height above the view at the range's first and last column; 64 bits,
// so that steep planes far along a line cannot wrap.
struct TEnds {
  int64_t start, stop;
};

struct TSlopedRange : TRange {
  TEnds top, bottom, high, low;
};

// Ties to even; NaN and infinities (the helper's indefinite) give 0.
int64_t Rounded(long double v) {
  const int64_t rounded = M_RoundExtended(v);
  return rounded == INT64_MIN ? 0 : rounded;
}

// The seg runs the way its line does: it lies on the line's front side.
bool OnFrontSide(const seg_t& seg) {
  const line_t& line = *seg.linedef;
  const double dx = static_cast<double>(int64_t{seg.Vertex2->x} - seg.Vertex1->x);
  const double dy = static_cast<double>(int64_t{seg.Vertex2->y} - seg.Vertex1->y);
  return dx * line.dx + dy * line.dy > 0;
}

TEnds AtVertex(fixed_t height) {
  const int64_t above = int64_t{height} - viewz;
  return {above, above};
}

// A line keeps each side's gradient as its plane's fall per unit from the
// line's first vertex toward its second; d runs along the seg, which on the
// line's back side runs the other way.
void Follow(TEnds& h, float gradient, bool alongline, fixed_t d1, fixed_t d2) {
  const long double fall = alongline ? gradient : -gradient;
  h.start -= Rounded(fall * d1);
  h.stop -= Rounded(fall * d2);
}

// The four heights along the range, from the planes at the seg's first
// vertex and the line's gradients; the view offset must be set.
void SetHeights(TSlopedRange& r) {
  const vertex_t& v = *curline->Vertex1;
  const line_t& line = *curline->linedef;
  const fixed_t d1 = R_WallColumnOffset(r.start), d2 = R_WallColumnOffset(r.stop);
  const bool along = OnFrontSide(*curline);
  const int32_t front = along ? 0 : 1, back = 1 - front;
  r.top = AtVertex(P_CeilingHeight(frontsector, v.x, v.y));
  r.bottom = AtVertex(P_FloorHeight(frontsector, v.x, v.y));
  Follow(r.top, line.ceilingzslope[front], along, d1, d2);
  Follow(r.bottom, line.floorzslope[front], along, d1, d2);
  if (!backsector) return;
  r.high = AtVertex(P_CeilingHeight(backsector, v.x, v.y));
  r.low = AtVertex(P_FloorHeight(backsector, v.x, v.y));
  Follow(r.high, line.ceilingzslope[back], along, d1, d2);
  Follow(r.low, line.floorzslope[back], along, d1, d2);
  // Under one sky the wall stops at the back ceiling, so the sky shows over it.
  if (SkyFlat(frontsector->CeilingPicture) && SkyFlat(backsector->CeilingPicture)) r.top = r.high;
}

fixed_t DefaultAnchor(const seg_t*) { return TZ_WallDefaultTextureMid(); }

void SetupMiddle() {
  const int32_t texture = Translated(curline->sidedef->MiddleTexture);
  if (!texture) return;
  const fixed_t defaultmid = frontsector->CeilingHeight - TextureHeightFixed[static_cast<size_t>(texture)] - viewz;
  SetTier(texture, seg_midtexture, seg_midtexturemid, TierAnchor(DefaultAnchor, defaultmid, texture),
          seg_midtextureheight, seg_midcolfunc);
}

void SetupTwoSided(TSlopedRange& r, bool solid) {
  if (!solid) r.ds->sprtopclip = r.ds->sprbottomclip = nullptr;
  const side_t& side = *curline->sidedef;
  const int32_t top = Translated(side.TopTexture);
  if ((r.high.start < r.top.start || r.high.stop < r.top.stop) && top)
    SetTier(top, seg_toptexture, seg_toptexturemid,
            TierAnchor(TZ_SlopedWallTopTextureMid, frontsector->CeilingHeight - viewz, top), seg_toptextureheight,
            seg_topcolfunc);
  const int32_t bottom = Translated(side.BottomTexture);
  if ((r.low.start > r.bottom.start || r.low.stop > r.bottom.stop) && bottom)
    SetTier(bottom, seg_bottomtexture, seg_bottomtexturemid,
            TierAnchor(TZ_SlopedWallBottomTextureMid, frontsector->FloorHeight - viewz, bottom),
            seg_bottomtextureheight, seg_bottomcolfunc);
  R_Setup3DFloorSides(r.ds, frontsector, backsector);
  if (side.MiddleTexture && !solid) SetMaskedRange(r);
}

// The rows of an edge at the range's first column and their steps, in both
// forms: the height runs from h.start to h.stop while the scale steps.
void SetEdge(const TEnds& h, const TSlopedRange& r, int64_t& frac, int32_t& step, double& fracf, double& stepf) {
  const drawseg_t& ds = *r.ds;
  const int64_t unit = int64_t{1} << (16 - seg_heightbits);
  const int32_t columns = r.stop - r.start + 1;
  const int64_t rise = h.start - h.stop;
  fracf = static_cast<double>(centeryfrac) / unit - static_cast<double>(h.start) / unit * ds.fscale1 / 65536.0;
  stepf = static_cast<double>(h.stop) / unit * -(ds.fscalestep / 65536.0) +
          static_cast<double>(rise) / unit * (ds.fscale1 / 65536.0) / columns;
  frac = centeryfrac / unit - h.start / unit * ds.scale1 / 65536;
  const int64_t climb = (int64_t{ds.scale1} * (rise / unit)) >> 16;
  const int64_t spread = (int64_t{ds.scalestep} * (h.stop / unit)) >> 16;
  step = M_Low32(Rounded(static_cast<long double>(climb) / columns) - spread);
}

void SetupEdges(const TSlopedRange& r) {
  SetEdge(r.top, r, seg_topfrac, seg_topstep, seg_topfracf, seg_topstepf);
  SetEdge(r.bottom, r, seg_bottomfrac, seg_bottomstep, seg_bottomfracf, seg_bottomstepf);
  if (seg_toptexture) SetEdge(r.high, r, seg_pixhigh, seg_pixhighstep, seg_pixhighf, seg_pixhighstepf);
  if (seg_bottomtexture) SetEdge(r.low, r, seg_pixlow, seg_pixlowstep, seg_pixlowf, seg_pixlowstepf);
}

bool ScaleOverflows(int32_t start, int32_t stop) {
  bool overflow = false;
  R_ScaleFromGlobalAngleOverflow(viewangle + columnangle[static_cast<size_t>(start)], overflow);
  if (!overflow) R_ScaleFromGlobalAngleOverflow(viewangle + columnangle[static_cast<size_t>(stop)], overflow);
  return overflow;
}

}  // namespace

void R_StoreSlopedWallRange(int32_t start, int32_t stop) {
  drawseg_t* ds = NewRange(start, stop);
  if (!ds) return;
  ClearTiers(*ds);
  seg_markfloor = seg_markceiling = true;
  SetPreciseScales(ds, start, stop);
  ds->floatscale = ScaleOverflows(start, stop);
  R_SetWallHeightPrecision(frontsector);
  SetViewOffset();
  SetupLight(*ds);
  TSlopedRange r{{ds, start, stop, ds->floatscale != 0}, {}, {}, {}, {}};
  SetHeights(r);
  // No one height stands for a sloped edge: sprites behind are always cut
  // at the range's rows.
  SetSolidSilhouette(*ds);
  const bool solid = R_LineSolidFromFront(curline->linedef);
  linesolidfromfrontseen |= solid;
  if (!backsector || solid) SetupMiddle();
  if (backsector) SetupTwoSided(r, solid);
  seg_segtextured = AnyTier(*ds);
  if (seg_segtextured) AddSideOffsets();
  const sector_t& f = *frontsector;
  if (f.heightsec < 0) {
    if (P_FloorHeight(frontsector, viewx, viewy) >= viewz) seg_markfloor = false;
    if (P_CeilingHeight(frontsector, viewx, viewy) <= viewz && !SkyFlat(f.CeilingPicture)) seg_markceiling = false;
  }
  SetupEdges(r);
  SetupPlanes(r);
  seg_x = start;
  seg_stopx = stop + 1;
  seg_curline = curline;
  CallSegLoop(r);
  if (!ds->sprtopclip) ds->sprtopclip = SaveClips(ceilingclip, r);
  if (!ds->sprbottomclip) ds->sprbottomclip = SaveClips(floorclip, r);
  ds_p++;
}
