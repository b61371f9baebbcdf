/*
 * Gives the sector as it should be drawn when its heightsec names another sector whose floor and
 * ceiling act as a water surface and a false ceiling. R_FakeFlat picks one of three views, below,
 * between or above those heights, from viewz and the viewer's own transfer sector. It then adjusts
 * heights, plane looks and lights in the caller's copy. The view must be set up first.
 */
#include "render_soft/core/r_fakeflat.h"

#include "render_soft/core/r_view.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

// A negative lightsec means the plane is lit by its own sector.
int16_t LightOf(const sector_t& sec, int32_t lightsec) {
  return lightsec >= 0 ? Sectors[lightsec].LightLevel : sec.LightLevel;
}

void SetLights(const sector_t& sec, int16_t* floorlight, int16_t* ceilinglight) {
  if (floorlight) *floorlight = LightOf(sec, sec.floorlightsec);
  if (ceilinglight) *ceilinglight = LightOf(sec, sec.ceilinglightsec);
}

// The fields of one plane's look, floor or ceiling.
struct TPlaneLook {
  // Pointers to members let TakeLook copy a floor's look onto a ceiling, or the reverse, with one
  // function.
  int16_t sector_t::*picture;
  fixed_t sector_t::*xoffset;
  fixed_t sector_t::*yoffset;
  angle_t sector_t::*angle;
  fixed_t sector_t::*anglex;
  fixed_t sector_t::*angley;
};
constexpr TPlaneLook FLOORLOOK = {&sector_t::FloorPicture, &sector_t::FloorXOffset, &sector_t::FloorYOffset,
                                  &sector_t::FloorAngle,   &sector_t::FloorAngleX,  &sector_t::FloorAngleY};
constexpr TPlaneLook CEILINGLOOK = {&sector_t::CeilingPicture, &sector_t::CeilingXOffset, &sector_t::CeilingYOffset,
                                    &sector_t::CeilingAngle,   &sector_t::CeilingAngleX,  &sector_t::CeilingAngleY};

// The copy's plane `to` takes the look of s's plane `from`.
void TakeLook(sector_t& copy, const TPlaneLook& to, const sector_t& s, const TPlaneLook& from) {
  copy.*to.picture = s.*from.picture;
  copy.*to.xoffset = s.*from.xoffset;
  copy.*to.yoffset = s.*from.yoffset;
  copy.*to.angle = s.*from.angle;
  copy.*to.anglex = s.*from.anglex;
  copy.*to.angley = s.*from.angley;
}

}  // namespace

const sector_t* R_ViewerHeightTransfer() {
  if (!viewplayer || !viewplayer->mo || !viewplayer->mo->subsector) return nullptr;
  const sector_t* own = viewplayer->mo->subsector->Sector;
  // Null also when the viewer's sector has no valid transfer, which R_FakeFlat reads as neither
  // under water nor above the false ceiling.
  return own->heightsec >= 0 && own->heightsec < NumSectors ? &Sectors[own->heightsec] : nullptr;
}

sector_t* R_FakeFlat(sector_t* sec, sector_t* copy, int16_t* floorlight, bool back, int16_t* ceilinglight) {
  SetLights(*sec, floorlight, ceilinglight);
  // The sector itself comes back and copy stays untouched, so callers must use the returned
  // pointer.
  if (sec->heightsec < 0) return sec;
  const sector_t& s = Sectors[sec->heightsec];
  const sector_t* viewer = R_ViewerHeightTransfer();
  const bool underwater = viewer && viewz <= viewer->FloorHeight;
  *copy = *sec;
  copy->FloorHeight = s.FloorHeight;
  copy->CeilingHeight = s.CeilingHeight;
  if (underwater) {
    copy->FloorHeight = sec->FloorHeight;
    // The visible space runs from the real floor to just under the surface: a surface at 64 units
    // puts the ceiling at 64 * 65536 - 1 = 4194303.
    copy->CeilingHeight = s.FloorHeight - 1;
  }
  // Seen from under water, a back sector skips this branch and normally keeps its own pictures and
  // lights, with only the heights changed.
  if ((underwater && !back) || (!underwater && viewz <= s.FloorHeight)) {
    TakeLook(*copy, FLOORLOOK, s, FLOORLOOK);
    if (underwater) {
      // A sky above the water: the surface is seen from below as the floor.
      const bool sky = s.CeilingPicture == skyflatnum;
      // The floor ends up one above the ceiling, exactly at s.FloorHeight, so no space is left
      // between them.
      if (sky) copy->FloorHeight = copy->CeilingHeight + 1;
      TakeLook(*copy, CEILINGLOOK, s, sky ? FLOORLOOK : CEILINGLOOK);
    }
  } else if (viewer && viewz >= viewer->CeilingHeight && sec->CeilingHeight > s.CeilingHeight) {
    copy->CeilingHeight = s.CeilingHeight;
    // Floor above ceiling leaves no space; this stands only for a sky floor, since otherwise the
    // ceiling is raised to the real one below, opening the space over the false ceiling.
    copy->FloorHeight = s.CeilingHeight + 1;
    TakeLook(*copy, CEILINGLOOK, s, CEILINGLOOK);
    const bool sky = s.FloorPicture == skyflatnum;
    if (!sky) copy->CeilingHeight = sec->CeilingHeight;
    TakeLook(*copy, FLOORLOOK, s, sky ? CEILINGLOOK : FLOORLOOK);
  } else {
    return copy;
  }
  copy->LightLevel = s.LightLevel;
  // Overwrites the lights set at the top, which came from sec, with those of the transfer sector.
  SetLights(s, floorlight, ceilinglight);
  return copy;
}
