/*
 * Turns map things into vissprites, the records the sprite drawers work from.
 * R_ProjectSectorThings sets the light tables of a sector and passes its things to
 * R_ProjectSprite, which turns a thing into view space, drops what cannot be seen, picks its
 * picture and only then takes and fills a record. R_AddThingsNearView feeds voxel things from the
 * blocks around the view through the same method. Two marks prevent double work: visitcount per
 * sector and renderframe per thing. The light tables are shared state and must be set before a
 * thing is projected.
 */
#include "render_soft/r_things.h"

#include <cstdlib>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_spritepick.h"
#include "render_soft/core/r_spriterotation.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_frame.h"
#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_3dfloors.h"
#include "world/p_blockiter.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinglists.h"

uint8_t* const* spritelights = nullptr;
uint8_t* const* slabspritelights = nullptr;

namespace {

constexpr fixed_t MINZ = 4 * FRACUNIT;
constexpr fixed_t MINVOXELZ = -124 * FRACUNIT;
constexpr fixed_t NEARVIEW = 384 * FRACUNIT;

// Visit marks by sector index, compared with visitcount.
std::vector<int32_t> sectorvisits;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The light's upper bits choose the row: light 160 gives 10, and with viewextralight 1 row 11,
// clamped to the table. A current table, when set, replaces the standard one.
uint8_t* const* SpriteLights(int32_t sectorlight) {
  const int32_t n = Clamp((sectorlight >> 4) + viewextralight, 0, LIGHTLEVELS - 1);
  return currentwalllighttable ? currentwalllighttable[n] : walllighttable[n];
}

// Under its sector's slab a thing takes the slab's light.
uint8_t* const* ThingLights(const mobj_t& thing, fixed_t gz) {
  // The cheap tests come first, so the slab is looked up only once some slab was seen. The slab's
  // floor must lie strictly above the thing's z; at equal height the sector's light stays.
  if (!view3dfloorseen || !slabspritelights || !thing.subsector) return spritelights;
  const sector_t* slab = P_3dFloorControl(thing.subsector->Sector);
  return slab && slab->FloorHeight > gz ? slabspritelights : spritelights;
}

// The rotation slot for a = angle to the thing - its angle; -1 for an odd
// rotation value (warned).
int32_t RotationSlot(const spriteframedef_t& f, angle_t a, const mobj_t& thing) {
  const int32_t slot = R_SpriteRotationSlot(f.rotate, a);
  if (slot < 0) {
    R_WarnFunnyRotations(thing.type);
  }
  return slot;
}

// The state number is checked before it indexes states, so callers may read states[thing.state]
// once this returned true.
bool HasVoxels(const mobj_t& thing) {
  if (!states || thing.state < 0 || thing.state >= numstates) return false;
  const TDNumberList* voxels = states[thing.state].voxels;
  return voxels && voxels->Count() > 0;
}

int32_t StateRenderFlags(const mobj_t& thing) {
  if (!states || thing.state < 0 || thing.state >= numstates) return 0;
  return states[thing.state].flags_ex;
}

// The height-transfer rules: false when the thing lies on the other side of
// the transferred floor or ceiling from the view.
bool VisibleThroughTransfer(const mobj_t& thing, fixed_t gzt) {
  // -1 means no height transfer. Unless both the thing's and the view's sector have one, nothing
  // is hidden here.
  const int32_t h = thing.subsector ? thing.subsector->Sector->heightsec : -1;
  const int32_t p = viewsubsector ? viewsubsector->Sector->heightsec : -1;
  if (h < 0 || p < 0 || h >= NumSectors || p >= NumSectors) return true;
  const sector_t& hs = Sectors[h];
  const sector_t& ps = Sectors[p];
  // From below the view sector's transferred floor only things whose z is below their own are
  // kept: with both floors at 0 and the view at -20, a thing at z 8 is dropped and one at -40
  // passes. From above it, the thing's top must reach the floor.
  if (viewz < ps.FloorHeight) {
    if (thing.z >= hs.FloorHeight) return false;
  } else if (gzt < hs.FloorHeight) {
    return false;
  }
  if (viewz > ps.CeilingHeight) {
    if (gzt < hs.CeilingHeight && viewz >= hs.CeilingHeight) return false;
  } else if (thing.z >= hs.CeilingHeight) {
    return false;
  }
  return true;
}

// Does not ask r_drawvoxels: with voxels off, R_ProjectSprite projects the same thing as a flat
// picture.
bool ProjectIfVoxel(mobj_t* thing) {
  if (HasVoxels(*thing)) R_ProjectSprite(thing);
  return true;
}

}  // namespace

void R_ProjectSectorThings(sector_t* sector) {
  // A changed sector count, or a reset, starts all marks at 0. visitcount must therefore be
  // nonzero and differ from frame to frame, or sectors are skipped.
  if (sectorvisits.size() != static_cast<size_t>(NumSectors)) sectorvisits.assign(static_cast<size_t>(NumSectors), 0);
  const size_t index = static_cast<size_t>(sector->index);
  // A negative index becomes huge as size_t and is turned away by the same bound.
  if (index >= sectorvisits.size() || sectorvisits[index] == visitcount) return;
  sectorvisits[index] = visitcount;
  // Both light tables have to be in place before the visit below, since R_ProjectSprite reads them
  // through ThingLights.
  spritelights = SpriteLights(sector->LightLevel);
  if (const sector_t* slab = P_3dFloorControl(sector)) {
    view3dfloorseen = true;
    slabspritelights = SpriteLights(slab->LightLevel);
  }
  P_VisitSectorThings(sector, [](mobj_t* mo) {
    R_ProjectSprite(mo);
    return false;
  });
}

void R_ProjectSprite(mobj_t* thing) {
  if (viewplayer && thing == viewplayer->mo && !chasecamera) return;
  if (thing->spriteframe == renderframe) return;
  // Marked before the remaining tests, so a thing rejected once is not tried again when the
  // near-view pass meets it in the same frame.
  thing->spriteframe = renderframe;
  if (thing->flags2_ex & MF2_EX_DONTDRAW) return;

  const fixed_t trx = M_Low32(int64_t{thing->x} - viewx);
  const fixed_t try_ = M_Low32(int64_t{thing->y} - viewy);
  // Map offsets wrap in 32 bits as the products and sums do.
  const fixed_t tz = M_AddWrap(FixedMulFloor(trx, viewcosine), FixedMulFloor(try_, viewsine));
  // tz is the depth along the view and tx the offset to its right. With cosine 1 and sine 0, a
  // thing 100 east and 20 north of the view has tz 100 and tx -20, left of the centre.
  const fixed_t tx = M_Low32(int64_t{FixedMulFloor(trx, viewsine)} - FixedMulFloor(try_, viewcosine));
  const bool voxel = r_drawvoxels && HasVoxels(*thing);
  if (tz < (voxel ? MINVOXELZ : MINZ)) return;
  const fixed_t xscale = FixedDivChecked(projection, tz);
  if (xscale <= 0) return;
  // Drops things more than four times as far aside as they are deep: at depth 100, an offset of
  // 401. Both sides are 64-bit so the product cannot overflow.
  if (std::llabs(int64_t{tx}) > 4 * int64_t{tz}) return;

  const spriteframedef_t* frame = R_PickSpriteFrame(*thing, false);
  if (!frame) return;
  const int32_t slot = RotationSlot(*frame, R_PointToAngle(thing->x, thing->y) - thing->angle, *thing);
  if (slot < 0) return;
  const int32_t lump = frame->lump[slot];
  if (lump < 0 || lump >= static_cast<int32_t>(SpriteLumpWidth.size())) return;

  const fixed_t s = thing->scale;
  const size_t l = static_cast<size_t>(lump);
  const fixed_t tx1 = M_Low32(int64_t{tx} - FixedMulFloor(SpriteLumpOffset[l], s));
  // With the centre at 160 and a scale of 2, x = -10 lands on column 140. A picture 20 units wide
  // then ends at edge 180, and the 1 taken off below makes 179 its last column.
  const auto column = [xscale](fixed_t x) { return M_AddWrap(centerxfrac, FixedMulFloor(x, xscale)) >> FRACBITS; };
  int32_t x1 = column(tx1);
  int32_t x2 = column(M_AddWrap(tx1, FixedMulFloor(SpriteLumpWidth[l], s))) - 1;
  // A voxel body may reach past its picture, so a picture off the screen does not reject it; an
  // empty column range still does.
  if (!voxel && (x1 > viewwidth || x2 < 0)) return;
  if (x2 < x1) return;
  // Kept because the texture start below needs the number of columns cut off at the left.
  const int32_t unclampedx1 = x1;
  x1 = x1 < 0 ? 0 : x1;
  x2 = x2 > viewwidth - 1 ? viewwidth - 1 : x2;
  int32_t vx1 = x1, vx2 = x2;
  if (voxel) {
    // Reading the state unchecked is allowed here because voxel implies HasVoxels. The range runs
    // from 1.5 extents left of the centre to 3 extents right of the picture's left edge, then
    // widens to cover x1..x2.
    const fixed_t extent = states[thing->state].voxelradius;
    const fixed_t extent3 = M_Low32(int64_t{extent} * 3);
    vx1 = Clamp(column(M_Low32(int64_t{tx} - extent3 / 2)), 0, viewwidth - 1);
    vx2 = Clamp(column(M_AddWrap(tx1, extent3)), 0, viewwidth - 1);
    vx1 = vx1 < x1 ? vx1 : x1;
    vx2 = vx2 > x2 ? vx2 : x2;
  }

  const fixed_t topoffset = SpriteLumpTopOffset[l];
  const fixed_t gzt = M_AddWrap(thing->z, FixedMulFloor(topoffset, s));
  if (!VisibleThroughTransfer(*thing, gzt)) return;

  // Every rejection stands above this line, so no record is taken for a thing that is not drawn.
  vissprite_t* v = R_AllocVisSprite();
  v->mobjflags = thing->flags;
  v->renderflags = static_cast<uint32_t>((StateRenderFlags(*thing) & 0x3F) | static_cast<int32_t>(thing->flags_ex & 0x3F));
  v->thing = thing;
  v->scale = FixedDivChecked(projectiony, tz);
  v->thingscale = s;
  v->cliprecord = v->haloclip = nullptr;
  v->heightsec = thing->subsector ? thing->subsector->Sector->heightsec : -1;
  // Bit 2 marks a voxel; bit 1 is added at the end for things without a colormap or with a blended
  // style.
  v->flags = voxel ? 2 : 0;
  v->gx = thing->x;
  v->gy = thing->y;
  v->gz = thing->z;
  v->gzt = gzt;
  v->footclip = thing->floorclip;
  // Measured in picture units: the height difference is divided by the thing's scale, the top
  // offset is not. For z 0, view 41, top offset 56 and no foot clip, scale 1 gives 15 and scale 2
  // gives 35.5.
  v->texturemid =
      M_AddWrap(FixedDivChecked(M_Low32(int64_t{thing->z} - viewz - thing->floorclip), s), topoffset);
  v->halotop = M_AddWrap(v->texturemid, topoffset);
  v->x1 = x1;
  v->x2 = x2;
  v->vx1 = vx1;
  v->vx2 = vx2;
  v->patch = lump;

  // The thing's flag reverses the frame's own flip, so both together cancel. A flipped picture is
  // read from just inside its right edge with a negative step.
  const bool flipped = frame->flip[slot] != ((thing->flags3_ex & MF3_EX_FLIPSPRITE) ? 1 : 0);
  if (flipped) {
    v->startfrac = SpriteLumpWidth[l] - 1;
    v->xiscale = -FixedDivChecked(FRACUNIT, xscale);
  } else {
    v->startfrac = 0;
    v->xiscale = FixedDivChecked(FRACUNIT, xscale);
  }
  // Skips the texture of the columns cut off: 10 columns at step 0.5 and thing scale 1 advance the
  // start by 5. The step is divided by the thing's scale here only; xiscale itself stays
  // undivided.
  if (x1 > unclampedx1)
    v->startfrac = M_Low32(v->startfrac + int64_t{FixedDivChecked(v->xiscale, s)} * (x1 - unclampedx1));

  // The order sets priority: shadow beats a fixed colormap, which beats full brightness, which
  // beats sector light. In the last case nearer things take later entries: scale 1.0 gives entry
  // 16.
  if (thing->flags & MF_SHADOW) v->colormap = nullptr;
  else if (viewfixedcolormap) v->colormap = viewfixedcolormap;
  else if (thing->frame & FF_FULLBRIGHT) v->colormap = ActiveColormaps;
  else if (uint8_t* const* lights = ThingLights(*thing, v->gz)) v->colormap = lights[Clamp(xscale >> 12, 0, MAXLIGHTSCALE - 1)];
  else v->colormap = nullptr;

  if (!v->colormap ||
      (usetransparentsprites && ((thing->renderstyle >= mrs_translucent && thing->renderstyle <= mrs_subtract) ||
                                 (v->renderflags & 1))))
    v->flags |= 1;
}

void R_AddThingsNearView() {
  // The sums are 64-bit, so a view near the edge of the coordinate range does not wrap to the far
  // side.
  const int32_t top = P_BlockMapY64(int64_t{viewy} + NEARVIEW - BlockMapOrgY);
  const int32_t bottom = P_BlockMapY64(int64_t{viewy} - NEARVIEW - BlockMapOrgY);
  const int32_t left = P_BlockMapX64(int64_t{viewx} - NEARVIEW - BlockMapOrgX);
  const int32_t right = P_BlockMapX64(int64_t{viewx} + NEARVIEW - BlockMapOrgX);
  for (int32_t row = bottom; row <= top; row++)
    for (int32_t column = left; column <= right; column++) P_IterateBlockThings(column, row, ProjectIfVoxel);
}

void R_ResetThingProjection() {
  sectorvisits.clear();
  spritelights = slabspritelights = nullptr;
}
