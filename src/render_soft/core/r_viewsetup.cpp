/*
 * Turns a player's position, angles and effects into the view globals of one frame.
 * R_SetupViewFrame sets the order: the view point comes first, then the height clamp, the sector,
 * the look shift, the trigonometry and the colormaps. Later steps read globals left by earlier
 * ones, so the point must be final before its sector is looked up, and the colormap table must be
 * chosen before a fixed row is taken from it. The last applied look and colormap number are
 * remembered so that unchanged values skip their work.
 */
#include "render_soft/core/r_viewsetup.h"

#include <algorithm>
#include <cmath>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/m_random.h"
#include "Base/tables.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "resources/v_palette.h"
#include "world/p_3dfloors.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sight.h"
#include "world/r_geometry.h"

bool viewrecentre = false;
int32_t lastappliedlook = 2147483647;
customcolormap_t* activecustomcolormap = nullptr;
// -2 is neither a colormap number nor -1 for none, so the first choice is always applied.
int32_t lastcolormapnum = -2;
// Every entry points to the same row, so a lookup by scale gives the same light at any distance.
uint8_t* fixedwalllightrow[MAXLIGHTSCALE];
uint8_t** walllights = nullptr;

namespace {

constexpr fixed_t UNITS4 = 4 * FRACUNIT;
constexpr fixed_t UNITS8 = 8 * FRACUNIT;

// The top 16 bits of the angle are the table index: a quarter turn, 0x40000000, reads entry 16384.
fixed_t Sine65536(angle_t angle) { return FineSineTable65536[angle >> 16]; }
fixed_t Cosine65536(angle_t angle) { return FineCosineTable65536[angle >> 16]; }

sector_t* SectorAt(fixed_t x, fixed_t y) {
  subsector_t* sub = R_PointInSubSector(x, y);
  return sub ? sub->Sector : nullptr;
}

// Rounds to nearest, ties to even (the default rounding mode).
fixed_t RoundFixed(double value) { return static_cast<fixed_t>(std::nearbyint(value)); }

}  // namespace

// Keeps the eye 4 units off the floor and ceiling. Both limits are measured at the incoming viewz,
// before it changes, and a point without a sector is left alone.
void R_ClampViewZ() {
  const sector_t* sector = SectorAt(viewx, viewy);
  if (!sector) return;
  const fixed_t low = P_3dFloorHeightInSector(sector, viewx, viewy, viewz) + UNITS4;
  const fixed_t high = P_3dCeilingHeightInSector(sector, viewx, viewy, viewz) - UNITS4;
  if (viewz < low) viewz = low;
  else if (viewz > high) viewz = high;
}

namespace {

void ApplyLookShift(const player_t* player) {
  // A look of 0 normally needs no shift, but viewrecentre lets it through so that centery can
  // return to the middle. Views turned by viewangleoffset are not shifted.
  if (!zaxisshift || (player->look == 0 && !viewrecentre) || viewangleoffset != 0) {
    viewrecentre = false;
    return;
  }
  // Held as a double so the divisions below keep their fractions. With 11 blocks, look 40 and a
  // height of 200 for both screen and view, the centre is (5.5 + 200) / 2 = 102.75, rounded to
  // 103.
  const double blocks = std::min(screenblocks, 11);
  const auto centre = static_cast<int32_t>(
      std::nearbyint((blocks * player->look / 16 * ScreenHeight / 1000 + viewheight) / 2));
  // The row slopes are rebuilt only when the centre row really moves.
  if (centre != centery) {
    centery = centre;
    centeryfrac = centre << FRACBITS;
    if (R_RenderHooks.BuildRowSlopes) R_RenderHooks.BuildRowSlopes();
  }
  if (usefake3d && R_RenderHooks.Fake3DRequestTable) R_RenderHooks.Fake3DRequestTable(player);
}

// -1 without a height-transfer sector; a number past the loaded colormaps
// is none too.
int32_t SectorColormapNumber(const sector_t* sector) {
  if (!sector || sector->heightsec < 0 || sector->heightsec >= NumSectors) return -1;
  const sector_t& transfer = Sectors[sector->heightsec];
  // An eye exactly at the transfer floor or ceiling height counts as between them and gets midmap.
  const int32_t number = viewz < transfer.FloorHeight     ? transfer.bottommap
                         : viewz > transfer.CeilingHeight ? transfer.topmap
                                                          : transfer.midmap;
  return number < CustomColormapCount ? number : -1;
}

}  // namespace

void R_ChooseCustomColormap(const sector_t* sector) {
  const int32_t number = SectorColormapNumber(sector);
  if (number >= 0) {
    customcolormap_t& map = CustomColormaps[number];
    activecustomcolormap = &map;
    // Runs before the early return, so the lights are applied on every call with a custom
    // colormap, even when its number has not changed.
    R_ApplyCustomColormapLights();
    if (number == lastcolormapnum) return;
    currentwalllighttable = map.scalelight;
    currentplanelighttable = map.zlight;
    ActiveColormaps = map.data.data();
    ActiveColormapsSize = map.mapcount * 256;
    CustomColormapTranslation = map.data.data();
  } else {
    if (number == lastcolormapnum) return;
    // The size needs restoring only if a custom colormap had replaced it.
    if (activecustomcolormap) ActiveColormapsSize = ColormapsSize;
    activecustomcolormap = nullptr;
    currentwalllighttable = walllighttable;
    currentplanelighttable = planelighttable;
    ActiveColormaps = Colormaps;
    CustomColormapTranslation = nullptr;
  }
  // Reached only when the number changed, so the palette work is done once per change and not once
  // per frame.
  V_CalcTranslationPalette32();
  lastcolormapnum = number;
  palettechanged = true;
}

namespace {


}  // namespace

void R_SetViewTrigonometry() {
  viewsine = Sine65536(viewangle);
  viewcosine = Cosine65536(viewangle);
  const double radians = viewangle * 2 * M_PI / 4294967295.0;
  viewsinef = std::sin(radians);
  viewcosinef = std::cos(radians);
  // A 320 by 200 screen gives exactly projectionfactor; 640 by 480 gives 1.2 times it.
  viewaspectf = ScreenHeight * 1.6 / ScreenWidth * projectionfactor;
}

void R_SetFixedColormap(const player_t* player) {
  viewfixedcolormapnum = player->fixedcolormap;
  if (viewfixedcolormapnum == 0 || !ActiveColormaps) {
    viewfixedcolormap = nullptr;
    return;
  }
  // A row past the table (32, full bright for 32-bit output) reads row 0.
  const bool inside = viewfixedcolormapnum > 0 && (viewfixedcolormapnum + 1) * 256 <= ActiveColormapsSize;
  // In a table of 32 rows, 8192 bytes, row 31 ends exactly at the limit and is inside, while row
  // 32 would end at 8448.
  viewfixedcolormap = ActiveColormaps + (inside ? viewfixedcolormapnum * 256 : 0);
  std::fill(std::begin(fixedwalllightrow), std::end(fixedwalllightrow), viewfixedcolormap);
  walllights = fixedwalllightrow;
}

// The order of the last three calls matters. The chase camera computes its own point from the mobj
// and so replaces the teleport zoom's, while the quake comes last and shakes whichever point was
// chosen.
void R_SetViewPoint(player_t* player) {
  viewplayer = player;
  const mobj_t* mo = player->mo;
  viewx = mo ? mo->x : 0;
  viewy = mo ? mo->y : 0;
  viewz = player->viewz + player->viewzoffset;
  // lookhorizontal fills the top 8 bits of the angle, so 64 is a quarter turn. The sum wraps at a
  // full circle.
  viewangle = (mo ? mo->angle : 0) + (angle_t{player->lookhorizontal} << 24) + viewangleoffset;
  viewextralight = player->extralight;
  R_ClearViewPointAngleCache();
  R_ApplyTeleportZoom(player);
  R_ChaseCameraView();
  R_EarthquakeViewShake(player);
}

void R_SetupViewFrame(player_t* player) {
  R_SetViewPoint(player);
  R_ClampViewZ();
  // The zoom, chase camera or quake may have moved the point out of the player's own sector, so
  // the lookup uses the view point and not the mobj.
  viewsubsector = R_PointInSubSector(viewx, viewy);
  const sector_t* sector = viewsubsector ? viewsubsector->Sector : nullptr;
  view3dfloorseen = sector && P_3dFloorControl(sector);
  ApplyLookShift(player);
  R_SetViewTrigonometry();
  R_ChooseCustomColormap(sector);
  R_SetFixedColormap(player);
  visitcount++;
}

// Asks for a view-size change only when the look differs from the last one handled here.
// R_ResetViewSetup puts the start value back, so the look counts as new again.
void R_UpdateViewForLook(player_t* player) {
  if (player->look == lastappliedlook) return;
  lastappliedlook = player->look;
  viewplayer = player;
  if (R_RenderHooks.ExecuteViewSizeChange) R_RenderHooks.ExecuteViewSizeChange();
}

void R_ApplyTeleportZoom(const player_t* player) {
  const fixed_t zoom = player->teleportzoom;
  if (zoom <= 0 || !player->mo) return;
  const float units = static_cast<float>(zoom) / 65536.0f;
  // The distance grows with the square of the zoom: 30 units give 30 * 30 / 15 = 60 units back
  // along the direction the mobj faces.
  const auto distance = static_cast<fixed_t>(std::nearbyint(units * units / 15.0f * 65536.0f));
  viewx -= FixedMulFloor(distance, Cosine65536(player->mo->angle));
  viewy -= FixedMulFloor(distance, Sine65536(player->mo->angle));
}

// Places the camera behind the player and draws it in by 1/32 per try until it sees the player and
// is clear of 3D floors. After 65 failed tries it keeps the last point tested, at about 13% of the
// full distance.
void R_ChaseCameraView() {
  if (!chasecamera || !viewplayer || !viewplayer->mo) return;
  const mobj_t* mo = viewplayer->mo;
  const angle_t behind = viewangle + ANG180;
  // A 16.16 cosine times the camera distance in whole units is again 16.16; 64 bits leave room for
  // the later multiplication by 31.
  int64_t dx = int64_t{Cosine65536(behind)} * chasecamera_viewxy;
  int64_t dy = int64_t{Sine65536(behind)} * chasecamera_viewxy;
  fixed_t x = mo->x, y = mo->y, z = mo->z;
  int32_t tries = 0;
  for (; tries <= 64; tries++) {
    x = static_cast<fixed_t>(mo->x + dx);
    y = static_cast<fixed_t>(mo->y + dy);
    const sector_t* sector = SectorAt(x, y);
    if (!sector) break;
    const double distance = std::sqrt(std::pow(dx / 65536.0, 2) + std::pow(dy / 65536.0, 2));
    // A positive look lowers the camera in proportion to its present distance, so the height must
    // be worked out again on each try.
    z = mo->z + mo->height + chasecamera_viewz * FRACUNIT -
        RoundFixed(viewplayer->look * distance * 4096 / 173);
    // The camera stays 8 units clear of the ceiling, and the floor is checked only if the ceiling
    // did not already set the height.
    const fixed_t top = P_3dCeilingHeightInSector(sector, x, y, z) + P_CeilingAllowance(*sector, mo) - 1 - UNITS8;
    if (top < z) {
      z = top;
    } else {
      const fixed_t bottom = P_3dFloorHeightInSector(sector, x, y, z) + UNITS8 - P_FloorAllowance(*sector, mo);
      if (bottom > z) z = bottom;
    }
    if (P_CheckSightFromPointNoReject(x, y, z, mo) && !P_PointInside3dFloor(x, y, z, UNITS8)) break;
    dx = dx * 31 / 32;
    dy = dy * 31 / 32;
  }
  if (tries >= 2 && R_RenderHooks.RestoreBorderRows) R_RenderHooks.RestoreBorderRows(BlackColorIndex);
  viewx = x;
  viewy = y;
  // Measures floor and ceiling once more at the final height, because the loop took them at the
  // height before its own adjustment.
  if (const sector_t* sector = SectorAt(x, y)) {
    const fixed_t floor = P_3dFloorHeightInSector(sector, x, y, z) - P_FloorAllowance(*sector, mo);
    if (floor > z) z = floor + UNITS8;
    const fixed_t ceiling = P_3dCeilingHeightInSector(sector, x, y, z) + P_CeilingAllowance(*sector, mo);
    if (ceiling < z) z = ceiling - UNITS8;
  }
  viewz = z;
}

void R_EarthquakeViewShake(const player_t* player) {
  const fixed_t quake = player->quaketime;
  if (quake == 0) return;
  // A quaketime of 163840 splits into step 2 and fraction 32768, one half.
  const int32_t step = quake / FRACUNIT;
  const int32_t fraction = quake % FRACUNIT;
  const int64_t intensity = player->quakestrength;
  int32_t first = step, second = step + 1;
  // Remainders 0 to 7 give factors from 4 down to -3, multiplied by the strength in 64 bits. The
  // cursors are locals started from the quake time.
  const auto offset = [&](int32_t& cursor) { return (4 - M_CursorRandom(cursor) % 8) * intensity; };
  const int64_t x0 = viewx + offset(first), y0 = viewy + offset(first);
  const int64_t x1 = viewx + offset(second), y1 = viewy + offset(second);
  const auto blend = [&](int64_t a, int64_t b) {
    return RoundFixed(a / 65536.0 * fraction + b / 65536.0 * (65536 - fraction));
  };
  viewx = blend(x0, x1);
  viewy = blend(y0, y1);
}

// Returns to the start values, so the next frame applies its colormap and look afresh. The
// pointers are only dropped, not freed: they refer to tables held elsewhere.
void R_ResetViewSetup() {
  viewrecentre = false;
  lastappliedlook = 2147483647;
  activecustomcolormap = nullptr;
  lastcolormapnum = -2;
  walllights = nullptr;
  visitcount = 0;
  viewfixedcolormap = nullptr;
  viewfixedcolormapnum = 0;
}
