/*
 * Moves a sector's floor or ceiling one step towards a destination and reports whether it moved,
 * was blocked or arrived. Each new height is written first and then checked by
 * P_SectorHeightChanged; most moves put the old height back if something does not fit.
 */
#include "world/p_floor.h"
#include "world/p_heightchange.h"
#include "world/p_maprecords.h"
#include "world/p_slopes.h"

namespace {

// Sets the plane; when something no longer fits, puts the old height back.
bool SetOrRestore(sector_t* sector, fixed_t& plane, fixed_t height, bool crush) {
  const fixed_t old = plane;
  plane = height;
  if (!P_SectorHeightChanged(sector, crush)) return false;
  plane = old;
  // Run again so that the things in the sector follow the restored height.
  P_SectorHeightChanged(sector, crush);
  return true;
}

planeresult_t MoveFloor(sector_t* sector, fixed_t speed, fixed_t dest, int32_t direction, bool crush) {
  fixed_t& floor = sector->FloorHeight;
  if (direction == -1) {
    // Only a step beyond dest counts as arrival. From 12 by 4 to 8 the floor lands exactly and
    // reports PLANE_MOVED; the next call reports PLANE_PASTDEST, even if the height had to be
    // restored.
    if (floor - speed < dest) {
      SetOrRestore(sector, floor, dest, crush);
      return PLANE_PASTDEST;
    }
  } else {
    if (dest > sector->CeilingHeight) dest = sector->CeilingHeight;
    if (floor + speed > dest) {
      SetOrRestore(sector, floor, dest, crush);
      return PLANE_PASTDEST;
    }
  }
  // A floor never stays where things do not fit, crushing or not.
  return SetOrRestore(sector, floor, floor + direction * speed, crush) ? PLANE_CRUSHED : PLANE_MOVED;
}

planeresult_t MoveCeiling(sector_t* sector, fixed_t speed, fixed_t dest, int32_t direction, bool crush) {
  fixed_t& ceiling = sector->CeilingHeight;
  if (direction == -1) {
    if (dest < sector->FloorHeight) dest = sector->FloorHeight;
    if (ceiling - speed < dest) {
      SetOrRestore(sector, ceiling, dest, crush);
      return PLANE_PASTDEST;
    }
    // A crushing ceiling keeps its lower height although things do not fit.
    if (crush) {
      ceiling -= speed;
      return P_SectorHeightChanged(sector, true) ? PLANE_CRUSHED : PLANE_MOVED;
    }
    return SetOrRestore(sector, ceiling, ceiling - speed, false) ? PLANE_CRUSHED : PLANE_MOVED;
  }
  if (ceiling + speed > dest) {
    SetOrRestore(sector, ceiling, dest, crush);
    return PLANE_PASTDEST;
  }
  ceiling += speed;
  P_SectorHeightChanged(sector, crush);
  return PLANE_MOVED;
}

}  // namespace

planeresult_t P_MoveSectorPlane(sector_t* sector, fixed_t speed, fixed_t destination, int32_t direction,
                                int32_t which, bool crush) {
  // A direction other than 1 or -1 moves nothing and still reports PLANE_MOVED.
  planeresult_t result = PLANE_MOVED;
  if (direction == 1 || direction == -1)
    result = which == PLANE_FLOOR ? MoveFloor(sector, speed, destination, direction, crush)
                                  : MoveCeiling(sector, speed, destination, direction, crush);
  if (result == PLANE_MOVED) P_RealignSectorSlopes(sector);
  return result;
}
