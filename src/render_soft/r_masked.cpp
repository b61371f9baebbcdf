/*
 * Draws a frame's sprites, voxels, halos and masked wall ranges. For each vissprite the clip rows
 * are marked unclipped and drawsegs are run over them: one behind it draws its masked ranges at
 * once, one in front sets clip rows. These actions come from a record made by
 * R_PrepareVisSpriteClips, or are worked out on the spot when there is none. The clip rows are
 * shared globals refilled for each vissprite, so a draw must directly follow its own clip. A last
 * pass over the drawsegs draws the masked columns still left.
 */
#include "render_soft/r_masked.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "render_soft/core/r_data_columns.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_drawdepth.h"
#include "render_soft/core/r_fakeflat.h"
#include "render_soft/core/r_lightfactor.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/core/r_tallcolumns.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/core/r_wallcache32.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_depthbuffer.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_halo.h"
#include "render_soft/r_segloop.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_voxeldraw.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/r_geometry.h"

int16_t spriteclipbottom[SPRITECLIPCOLUMNS];
int16_t spritecliptop[SPRITECLIPCOLUMNS];
int32_t spriteclipmin = -1;
int32_t spriteclipmax = 0;
int32_t spriteclipoffset = 0;

namespace {

constexpr int16_t UNCLIPPED = -2;
// Stored in maskedtexturecol once a column is drawn, so that a later pass over the same range
// skips it.
constexpr int16_t MASKEDDONE = 32767;
// Sizes for counting spriteclipoffset, not sizeof: spriteclip_t holds two 32-bit fields, 8 bytes.
constexpr int32_t RECORDBYTES = 12;
constexpr int32_t ACTIONBYTES = 16;
constexpr int16_t ML_LOWERUNPEGGED = 0x10;
constexpr uint32_t LINE_TRANSLUCENT = 0x02;

constexpr TMaskedSteps defaultsteps = {R_ClipAndDrawVisSprite, R_ClipAndDrawHalo, R_DrawVoxelVissprite,
                                       R_RenderMaskedSegRange, R_Render3DFloorMaskedRange};

// Set by the main thread while the preparation task reads it.
std::atomic<bool> stoppreparation{false};
// Reserved once at their largest: records never move once attached.
std::vector<spriteclip_t> records;
std::vector<spriteclipaction_t> actions;
int32_t recordcount = 0;
int32_t actioncount = 0;

// Both ends are included; x1 > x2 means an empty range.
struct TColumnRange {
  int32_t x1, x2;
};

// Half the sprite's width is added on each side and the result kept inside the view: x1 = 100 and
// x2 = 140 give 80..160.
TColumnRange HaloRange(const vissprite_t& v) {
  const int32_t w = (v.x2 - v.x1) / 2;
  return {std::max(v.x1 - w, 0), std::min(v.x2 + w, viewwidth - 1)};
}

// A larger scale is nearer. The drawseg is behind when even its nearer end is farther than the
// sprite; when the sprite's scale falls between the two ends, the side of the seg it stands on
// decides.
bool Behind(const drawseg_t& ds, const vissprite_t& v) {
  const fixed_t lo = std::min(ds.scale1, ds.scale2);
  const fixed_t hi = std::max(ds.scale1, ds.scale2);
  return hi < v.scale || (lo < v.scale && R_PointOnSegSide(v.gx, v.gy, *ds.curline) == 0);
}

// A drawseg behind the sprite clips nothing, but its masked ranges have to be drawn before the
// sprite covers them. 0 means it has none.
int32_t BehindKind(const drawseg_t& ds) {
  if (ds.maskedtexturecol && ds.slabmaskedcolumns) return CLIP_BOTHRANGES;
  if (ds.slabmaskedcolumns) return CLIP_SLABRANGE;
  return ds.maskedtexturecol ? CLIP_MASKEDRANGE : 0;
}

// The bottom silhouette cannot cut a sprite whose foot is at or above bsilheight, nor the top one
// a sprite whose top is at or below tsilheight, so those bits are dropped.
int32_t Silhouette(const drawseg_t& ds, const vissprite_t& v) {
  int32_t sil = ds.silhouette;
  if (v.gz >= ds.bsilheight) sil &= ~SIL_BOTTOM;
  if (ds.tsilheight >= v.gzt) sil &= ~SIL_TOP;
  return sil;
}

// The kind of action a drawseg of the bucket takes on the vissprite, 0 none.
int32_t ActionKind(const drawseg_t& ds, const vissprite_t& v) {
  if (Behind(ds, v)) return BehindKind(ds);
  const int32_t sil = Silhouette(ds, v);
  // Silhouettes 1, 2 and 3 become kinds 4, 5 and 6: bottom, top and both.
  return sil ? CLIP_BOTTOM + sil - 1 : 0;
}

bool Outside(const drawseg_t& ds, TColumnRange r) { return ds.x1 > r.x2 || ds.x2 < r.x1 || ds.notneeded; }

// Runs one action (or one directly found) over the clip rows.
void RunAction(drawseg_t* ds, int32_t kind, int32_t x1, int32_t x2) {
  if (kind == CLIP_SLABRANGE || kind == CLIP_BOTHRANGES) R_MaskedSteps.Render3DFloorMaskedRange(ds, x1, x2);
  if (kind == CLIP_MASKEDRANGE || kind == CLIP_BOTHRANGES) R_MaskedSteps.RenderMaskedSegRange(ds, x1, x2);
  // Kinds 1 to 3 only draw and leave the clip rows as they are.
  if (kind < CLIP_BOTTOM) return;
  for (int32_t x = x1; x <= x2; x++) {
    // Only an unclipped entry is filled, so the first action to reach a column decides its row and
    // the order of the actions matters.
    if (kind != CLIP_TOP && spriteclipbottom[x] == UNCLIPPED) spriteclipbottom[x] = ds->sprbottomclip[x];
    if (kind != CLIP_BOTTOM && spritecliptop[x] == UNCLIPPED) spritecliptop[x] = ds->sprtopclip[x];
  }
}

// The range's record; false when the area is full.
bool PrepareRecord(vissprite_t& v, bool halo) {
  // 28 bytes are one record with a single action, 12 + 16.
  if (spriteclipoffset + 28 > SPRITECLIPSTOP) return false;
  const TColumnRange r = halo ? HaloRange(v) : (v.flags & 2) ? TColumnRange{v.vx1, v.vx2} : TColumnRange{v.x1, v.x2};
  // An empty range needs no record, and the preparation goes on with the next vissprite.
  if (r.x1 > r.x2) return true;
  drawseg_t* const* segs = nullptr;
  int32_t count = 0;
  R_DrawSegsForRange(r.x1, r.x2, segs, count);
  // Checked for the worst case, an action from every drawseg, before anything is stored, so a
  // record is never left half written.
  if (int64_t{spriteclipoffset} + RECORDBYTES + int64_t{ACTIONBYTES} * count > SPRITECLIPAREA) return false;
  spriteclip_t& record = records[static_cast<size_t>(recordcount++)];
  record = {actioncount, 0};
  // From last to first, the same order as the direct search in ClipRange, because RunAction lets
  // the first clip win.
  for (int32_t i = count - 1; i >= 0; i--) {
    const drawseg_t& ds = *segs[i];
    if (Outside(ds, r)) continue;
    const int32_t kind = ActionKind(ds, v);
    if (kind == 0) continue;
    actions[static_cast<size_t>(actioncount++)] = {ds.index, std::max(r.x1, ds.x1), std::min(r.x2, ds.x2),
                                                   kind};
    record.count++;
  }
  (halo ? v.haloclip : v.cliprecord) = &record;
  // Only the actions really taken are charged, not the worst case tested above.
  spriteclipoffset += RECORDBYTES + ACTIONBYTES * record.count;
  return true;
}

// Clip rows over r from the record, or from the drawsegs directly.
void ClipRange(vissprite_t& v, TColumnRange r, const spriteclip_t* record) {
  std::fill(spriteclipbottom + r.x1, spriteclipbottom + r.x2 + 1, UNCLIPPED);
  std::fill(spritecliptop + r.x1, spritecliptop + r.x2 + 1, UNCLIPPED);
  if (record) {
    R_ApplyVisSpriteClip(record);
    return;
  }
  drawseg_t* const* segs = nullptr;
  int32_t count = 0;
  R_DrawSegsForVisSprite(&v, segs, count);
  for (int32_t i = count - 1; i >= 0; i--) {
    drawseg_t* ds = segs[i];
    if (Outside(*ds, r)) continue;
    const int32_t kind = ActionKind(*ds, v);
    if (kind) RunAction(ds, kind, std::max(r.x1, ds->x1), std::min(r.x2, ds->x2));
  }
}

// Gives columns no drawseg reached the frame's limits and pulls the others inside them, so the
// drawers do not meet the unclipped mark as if it were a row.
void ApplyLimits(TColumnRange r) {
  for (int32_t x = r.x1; x <= r.x2; x++) {
    if (spriteclipbottom[x] == UNCLIPPED || spriteclipbottom[x] > spriteclipmax)
      spriteclipbottom[x] = static_cast<int16_t>(spriteclipmax);
    if (spritecliptop[x] == UNCLIPPED || spritecliptop[x] < spriteclipmin)
      spritecliptop[x] = static_cast<int16_t>(spriteclipmin);
  }
}

// Clips to row r: the bottom rows (entries -2 or below r) or the top rows.
void ClipToRow(TColumnRange range, int32_t r, bool bottom) {
  // A row can only tighten: the bottom moves up or the top moves down, and an entry already
  // stricter than r stays.
  for (int32_t x = range.x1; x <= range.x2; x++) {
    int16_t& e = bottom ? spriteclipbottom[x] : spritecliptop[x];
    if (e == UNCLIPPED || (bottom ? e > r : e < r)) e = static_cast<int16_t>(r);
  }
}

// The screen row of a height, or -1 when it lies outside the view.
int32_t HeightRow(fixed_t height, fixed_t scale) {
  // With the centre at row 100, a height 64 units above the eye at scale 1.0 lands on row 36. The
  // product is taken in 64 bits because a fixed-point height times a scale overflows 32.
  const int64_t h = int64_t{centeryfrac} - (((int64_t{height} - viewz) * scale) >> FRACBITS);
  if (h < 0) return -1;
  const int64_t row = h >> FRACBITS;
  return row < viewheight ? static_cast<int32_t>(row) : -1;
}

// Cuts the sprite at the floor and ceiling of its height transfer sector when they cross it. Which
// part is kept depends on the viewer's side of the plane; ps is tested for null before each use.
void ClipByHeightTransfer(const vissprite_t& v, TColumnRange range) {
  if (v.heightsec < 0 || v.heightsec >= NumSectors) return;
  const sector_t& hs = Sectors[v.heightsec];
  const sector_t* ps = R_ViewerHeightTransfer();
  if (hs.FloorHeight > v.gz) {
    const int32_t r = HeightRow(hs.FloorHeight, v.scale);
    if (r >= 0) {
      // Seen from above the plane, the part below it is hidden; from below, the part above it.
      // With no ps and a plane over the eye nothing is cut.
      if (hs.FloorHeight - viewz <= 0 || (ps && viewz > ps->FloorHeight)) ClipToRow(range, r, true);
      else if (ps && viewz <= ps->FloorHeight) ClipToRow(range, r, false);
    }
  }
  if (hs.CeilingHeight < v.gzt) {
    const int32_t r = HeightRow(hs.CeilingHeight, v.scale);
    // A viewer at or above his own transfer ceiling keeps the part over the plane, any other
    // viewer the part under it.
    if (r >= 0) ClipToRow(range, r, ps && viewz >= ps->CeilingHeight);
  }
}

// The clip rows of a vissprite over r, the column drawers pointed at them.
void ClipVisSprite(vissprite_t& v, TColumnRange r) {
  ClipRange(v, r, v.cliprecord);
  ClipByHeightTransfer(v, r);
  ApplyLimits(r);
  // Set after ClipRange, since a masked range run there points both at its drawseg's own rows.
  mfloorclip = spriteclipbottom;
  mceilingclip = spritecliptop;
}

void DrawItem(vissprite_t* v) {
  if (v->flags & 2) R_MaskedSteps.DrawVoxelVissprite(v);
  else R_MaskedSteps.ClipAndDrawVisSprite(v);
}

// Expects the vissprites already sorted. A halo goes just before its own sprite, so the sprite is
// drawn over the light.
void DrawMaskedItems() {
  const int32_t n = VisSpriteCount;
  if (uselightboost && DrawersAre32Bit) {
    for (int32_t i = 0; i < n; i++) {
      if (VisSprites[i]->renderflags & 0x3E) R_MaskedSteps.ClipAndDrawHalo(VisSprites[i]);
      DrawItem(VisSprites[i]);
    }
  } else if (depthbufferactive) {
    // Opaque near things first: the depth buffer hides what they cover.
    int32_t k = -1;
    // Runs from the end of the list until the first vissprite with flag bit 0, then draws the rest
    // in list order. With five vissprites and only number 3 flagged, the order is 4, 0, 1, 2, 3;
    // with none flagged the second loop is empty.
    for (int32_t i = n - 1; i >= 0; i--) {
      if (VisSprites[i]->flags & 1) {
        k = i;
        break;
      }
      DrawItem(VisSprites[i]);
    }
    for (int32_t i = 0; i <= k; i++) DrawItem(VisSprites[i]);
  } else {
    for (int32_t i = 0; i < n; i++) DrawItem(VisSprites[i]);
  }
  // Draws the masked columns that no sprite caused to be drawn. Columns done earlier carry
  // MASKEDDONE and are passed over.
  for (int32_t i = ds_p - 1; i >= 0; i--) {
    drawseg_t* ds = R_DrawSeg(i);
    if (ds->slabmaskedcolumns) R_MaskedSteps.Render3DFloorMaskedRange(ds, ds->x1, ds->x2);
    if (ds->maskedtexturecol) R_MaskedSteps.RenderMaskedSegRange(ds, ds->x1, ds->x2);
  }
  R_StopDepthBuffer();
}

// The light list is emptied and refilled before drawlights runs, and the lights go down before the
// masked items.
void DrawMaskedScene(void (*drawlights)()) {
  if (r_uselightmaps) {
    R_ClearSoftLights();
    for (int32_t i = 0; i < VisSpriteCount; i++) R_AddThingLights(VisSprites[i]->thing);
    R_AddLightsNearView();
    drawlights();
  }
  DrawMaskedItems();
}

// The light row index of a masked column's scale (8-bit).
int32_t MaskedLightIndex(fixed_t scale) {
  // At a screen width of 640 a scale of 1.0 gives 16 * 320 / 640 = 8. Very near columns stop at
  // the last entry.
  return std::clamp(static_cast<int32_t>((int64_t{scale >> 12} * 320) / ScreenWidth), 0, MAXLIGHTSCALE - 1);
}

// The masked column's scale for the seg loops' light factor index.
struct TMaskedColumnScale {
  static inline fixed_t scale = 0;
  // Keeps seven more bits of the scale than MaskedLightIndex and has no clamp: scale 1.0 at width
  // 640 gives 1024 instead of 8.
  static int64_t FactorIndex() { return (int64_t{scale} * 320 >> 5) / ScreenWidth; }
};

// The column's texels: the external picture's one run (the fraction is the
// eighth of the texture column), else the palette texture's posts.
void DrawMaskedColumn(int32_t texture, int32_t column, bool hires, fixed_t scale) {
  if (hires) {
    R_FetchMaskedWallColumn(texture, column);
    R_DrawSolidMaskedColumn(TextureHeightFixed[static_cast<size_t>(texture)] >> FRACBITS);
    return;
  }
  const uint8_t* texels = R_GetWallColumn8(texture, column >> 3);
  // Steps back over the three bytes ahead of a post's texels, to the start of the post.
  R_DrawPostColumn(texels - 3, scale, -1, 0);
}

}  // namespace

TMaskedSteps R_MaskedSteps = defaultsteps;
void R_ResetMaskedSteps() { R_MaskedSteps = defaultsteps; }

void R_SetSpriteClipLimits(int32_t top, int32_t bottom) {
  spriteclipmin = top;
  spriteclipmax = bottom;
}

// Relaxed order is enough because the flag passes no other data; it only asks the loop to end.
void R_StopThingsPreparation() { stoppreparation.store(true, std::memory_order_relaxed); }

// Needs the vissprites sorted and the drawsegs complete. Where it ends early, the vissprites left
// without a record are clipped by ClipRange from the drawsegs themselves.
void R_PrepareVisSpriteClips() {
  if (records.empty()) {
    records.resize(SPRITECLIPSTOP / RECORDBYTES + 1);
    actions.resize(SPRITECLIPAREA / ACTIONBYTES);
  }
  spriteclipoffset = 0;
  recordcount = actioncount = 0;
  stoppreparation.store(false, std::memory_order_relaxed);
  for (int32_t i = 0; i < VisSpriteCount; i++) {
    vissprite_t& v = *VisSprites[i];
    if (uselightboost && DrawersAre32Bit && (v.renderflags & 0x3E) && !PrepareRecord(v, true)) return;
    // The flag is read after the record is finished, so a stop does not cut one short.
    if (!PrepareRecord(v, false) || stoppreparation.load(std::memory_order_relaxed)) return;
  }
}

// Points into the shared action store, which the next preparation overwrites.
const spriteclipaction_t* R_SpriteClipActions(const spriteclip_t* record) {
  return &actions[static_cast<size_t>(record->first)];
}

void R_ApplyVisSpriteClip(const spriteclip_t* record) {
  const spriteclipaction_t* a = R_SpriteClipActions(record);
  for (int32_t i = 0; i < record->count; i++) RunAction(R_DrawSeg(a[i].drawseg), a[i].kind, a[i].x1, a[i].x2);
}

// Changes the vissprite itself, so a second call would apply thingscale twice.
void R_ClipAndDrawVisSprite(vissprite_t* v) {
  ClipVisSprite(*v, {v->x1, v->x2});
  // Only after the clipping, which reads v->scale as the distance. A thingscale of 2.0 doubles the
  // scale and halves the texture step.
  if (v->thingscale != FRACUNIT) {
    v->scale = FixedMulFloor(v->scale, v->thingscale);
    v->xiscale = FixedDivChecked(v->xiscale, v->thingscale);
  }
  R_DrawVisSprite(v);
}

void R_ClipVoxelVisSprite(vissprite_t* v) { ClipVisSprite(*v, {v->vx1, v->vx2}); }

// Clips over the halo's wider range and with its own record. Masked ranges behind the sprite are
// drawn during this clip, so the halo lights them too, and the sprite's own clip then finds those
// columns done.
void R_ClipAndDrawHalo(vissprite_t* v) {
  const TColumnRange r = HaloRange(*v);
  if (r.x1 > r.x2) return;
  ClipRange(*v, r, v->haloclip);
  ApplyLimits(r);
  mfloorclip = spriteclipbottom;
  mceilingclip = spritecliptop;
  R_DrawHalo(v, r.x1, r.x2);
}

void R_RenderMaskedSegRange(drawseg_t* ds, int32_t x1, int32_t x2) {
  const seg_t& seg = *ds->curline;
  const line_t& line = *seg.linedef;
  // Has to leave before the tall column cache is turned off, as only the end of the function turns
  // it on again.
  if (line.wallflags & WF_SOLIDFROMFRONT) return;
  R_DisableTallColumnCache();
  ColumnDrawerState& c = columnstate;
  const int32_t texture = TextureTranslation[static_cast<size_t>(seg.sidedef->MiddleTexture)];
  const DrawerSlots& s = drawerslots;
  const bool translucent = (line.renderflags & LINE_TRANSLUCENT) && R_ColumnDrawerBuilt(s.averagecolumnfunc);
  // The blend drawers read palette texels: a translucent line keeps its posts.
  const bool hires = DrawersAre32Bit && !translucent && R_HasHiresWallPicture(texture);
  drawerslots.maskedcolumnfunc = translucent ? s.averagecolumnfunc : hires ? s.maskedhirescolumnfunc : s.maskedcolumnfunc2;
  sector_t copy;
  // front may point into copy, so copy must live as long as front is used.
  const sector_t* front = R_FakeFlat(seg.FrontSector, &copy, nullptr, false, nullptr);
  const sector_t* back = seg.BackSector;
  const int32_t lightlevel = R_WallLightLevel(*front, seg);
  uint8_t** lights = currentwalllighttable[lightlevel];
  mfloorclip = ds->sprbottomclip;
  mceilingclip = ds->sprtopclip;
  // In 64 bits: a sector more than 32767 units from the eye.
  const int64_t anchor =
      ((line.flags & ML_LOWERUNPEGGED)
           ? int64_t{std::max(front->FloorHeight, back ? back->FloorHeight : front->FloorHeight)} +
                 TextureHeightFixed[static_cast<size_t>(texture)]
           : int64_t{std::min(front->CeilingHeight, back ? back->CeilingHeight : front->CeilingHeight)}) -
      viewz + seg.sidedef->RowOffset;
  if (viewfixedcolormap) c.col_colormap = viewfixedcolormap;
  const double height = TextureHeightFixed[static_cast<size_t>(texture)] / 65536.0;
  for (int32_t x = x1; x <= x2; x++) {
    // Computed from the drawseg's first column rather than added up, so a range drawn in several
    // pieces gets the same scale at each column.
    const fixed_t scale = ds->floatscale ? M_Low32(M_RoundExtended(ds->fscale1 + (x - ds->x1) * ds->fscalestep))
                                         : M_Low32(ds->scale1 + int64_t{x - ds->x1} * ds->scalestep);
    // A scale of 0 or less has no step.
    if (ds->maskedtexturecol[x] == MASKEDDONE || scale <= 0) continue;
    if (!viewfixedcolormap) c.col_colormap = lights[MaskedLightIndex(scale)];
    if (DrawersAre32Bit) {
      // Must be set before FactorIndex reads it in the next statement.
      TMaskedColumnScale::scale = scale;
      c.col_light32 = segloop::Light32(c.col_colormap, lightlevel, segloop::FactorIndex<TMaskedColumnScale>());
      // The translucent drawer takes the lit colours.
      c.col_colormap32 = R_Colormap32For(c.col_colormap);
    }
    // anchor is the height of the texture's top above the eye: 32 units at scale 2.0 with the
    // centre at row 100 put the top at row 36. Doubles keep the test below free of overflow.
    const double top = centery - (scale / 65536.0) * (anchor / 65536.0);
    // Skips a column that ends above the screen or starts too far above or below it. Such a column
    // is not marked done.
    if (top + (scale / 65536.0) * height >= 0 && top <= 2.0 * ScreenHeight && top >= -32000) {
      spryscale = scale;
      sprtopscreen = int64_t{centeryfrac} - ((anchor * scale) >> FRACBITS);
      c.col_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
      c.col_texturemid = M_Low32(anchor);
      c.col_x = x;
      DrawMaskedColumn(texture, ds->maskedtexturecol[x], hires, scale);
      ds->maskedtexturecol[x] = MASKEDDONE;
    }
  }
  R_EnableTallColumnCache();
}

void R_DrawMaskedScene() {
  R_SortVisSprites();
  DrawMaskedScene(R_DrawSoftLights);
}

void R_DrawMaskedSceneThreaded() { DrawMaskedScene(R_DrawSoftLightsThreaded); }
