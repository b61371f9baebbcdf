/*
 * Moves a sector's floor and ceiling together so that the space between them keeps its height.
 * P_StartElevators claims both plane slots of each free tagged sector for one thinker.
 * P_ElevatorThink then moves the planes each tic, and on arrival frees the slots and removes
 * itself.
 */
#include "world/p_floor.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

void P_ElevatorThink(thinker_t* thinker) {
  // The cast relies on the thinker being at the start of elevator_t.
  auto* elevator = reinterpret_cast<elevator_t*>(thinker);
  sector_t* sector = elevator->sector;
  const fixed_t speed = elevator->speed;
  const int32_t dir = elevator->direction;
  // The leading plane moves first, so the two never cross.
  planeresult_t first;
  if (dir < 0) {
    first = P_MoveSectorPlane(sector, speed, elevator->ceilingdestheight, dir, PLANE_CEILING, false);
    // When the leading plane is held up, the other stays put too, so the gap does not change.
    if (first == PLANE_MOVED || first == PLANE_PASTDEST)
      P_MoveSectorPlane(sector, speed, elevator->floordestheight, dir, PLANE_FLOOR, false);
  } else {
    first = P_MoveSectorPlane(sector, speed, elevator->floordestheight, dir, PLANE_FLOOR, false);
    if (first == PLANE_MOVED || first == PLANE_PASTDEST)
      P_MoveSectorPlane(sector, speed, elevator->ceilingdestheight, dir, PLANE_CEILING, false);
  }
  P_MovingSound(sector);
  // The leading plane alone decides the end: both have the same distance to go at the same speed.
  if (first != PLANE_PASTDEST) return;
  P_ReleasePlaneSlot(sector->floordata, elevator);
  P_ReleasePlaneSlot(sector->ceilingdata, elevator);
  P_RemoveThinker(&elevator->thinker);
  P_SectorSound(sector, SOUND_PSTOP);
}

bool P_StartElevators(line_t* line, int32_t kind) {
  bool started = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // One mover needs both slots, so a sector with either plane busy is skipped.
    if (sector->floordata || sector->ceilingdata) continue;
    fixed_t dest;
    int32_t direction;
    if (kind == ELEV_UP) {
      dest = P_FindNextHighestFloor(sector, sector->FloorHeight);
      direction = 1;
    } else if (kind == ELEV_DOWN) {
      dest = P_FindNextLowestFloor(sector, sector->FloorHeight);
      direction = -1;
    } else if (kind == ELEV_CURRENT && line->FrontSector) {
      dest = line->FrontSector->FloorHeight;
      // A floor already at the destination counts as going down.
      direction = sector->FloorHeight < dest ? 1 : -1;
    } else {
      // An unknown kind, or a missing front sector, leaves before a thinker is made or a slot
      // taken.
      continue;
    }
    auto* elevator = P_NewSpecialThinker<elevator_t>(P_ElevatorThink);
    sector->floordata = elevator;
    sector->ceilingdata = elevator;
    elevator->type = static_cast<uint8_t>(kind);
    elevator->sector = sector;
    elevator->direction = direction;
    elevator->speed = 4 * FRACUNIT;
    elevator->floordestheight = dest;
    // With the floor at 0, the ceiling at 128 and a destination of 64, the ceiling goes to 192.
    elevator->ceilingdestheight = dest + (sector->CeilingHeight - sector->FloorHeight);
    started = true;
  }
  return started;
}

namespace {

void DumpElevator(const thinker_t* thinker, TWorldDump& dump) {
  const auto* elevator = reinterpret_cast<const elevator_t*>(thinker);
  dump.Put8("type", elevator->type);
  P_DumpSectorRef(dump, elevator->sector);
  dump.Put32("direction", elevator->direction);
  dump.Put32("floordestheight", elevator->floordestheight);
  dump.Put32("ceilingdestheight", elevator->ceilingdestheight);
  dump.Put32("speed", elevator->speed);
}

// The constant exists for its initialiser, which registers the dumper during static
// initialisation.
const bool elevatordumper = (P_AddThinkerDumper(P_ElevatorThink, DumpElevator), true);

}  // namespace
