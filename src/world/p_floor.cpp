/*
 * Raises and lowers sector floors by means of one thinker per moving floor. P_StartFloorMovers
 * looks up direction and speed for a kind, creates a mover in every tagged sector whose floor is
 * idle and works out its destination. P_FloorMoverThink then moves the plane each tic until it
 * passes that height, when Arrive frees the sector, applies any new picture or special and ends
 * the thinker. The sector's floordata marks it as busy in between. Stair chains stay locked
 * through stairlock until none of their steps is waiting.
 */
#include "world/p_floor.h"

#include <algorithm>

#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_sectors.h"
#include "world/p_slopes.h"
#include "world/p_worldhash.h"

namespace {

// Values of a sector's stairlock; 0 means free.
constexpr int32_t STAIRLOCK_WAITING = -2;
constexpr int32_t STAIRLOCK_ARRIVED = -1;

// A step of a locked stair chain has arrived: once no step of the chain still
// waits, the whole chain is free again.
void ReleaseStairLocks(sector_t* sector) {
  if (sector->stairlock != STAIRLOCK_WAITING) return;
  // Set before the walks, so that this step counts as arrived if a looped chain leads back to it.
  sector->stairlock = STAIRLOCK_ARRIVED;
  // Links out of range count as not waiting; `valid` is what ends the walk there.
  auto waiting = [](int32_t n) { return n >= 0 && n < NumSectors && Sectors[n].stairlock == STAIRLOCK_WAITING; };
  auto valid = [](int32_t n) { return n >= 0 && n < NumSectors; };
  // Bounded by the sector count, so a looped chain cannot hang the walk.
  sector_t* s = sector;
  int32_t steps = 0;
  while (valid(s->prevsec) && !waiting(s->prevsec) && steps++ < NumSectors) s = &Sectors[s->prevsec];
  // A walk that stopped anywhere but at the -1 end met a waiting step, a bad link or the step
  // limit, so the locks stay.
  if (s->prevsec != -1) return;
  s = sector;
  steps = 0;
  while (valid(s->nextsec) && !waiting(s->nextsec) && steps++ < NumSectors) s = &Sectors[s->nextsec];
  if (s->nextsec != -1) return;
  steps = 0;
  // Starts at the last step, where the second walk ended, and clears back to the first. In a chain
  // 4, 7, 9 where 7 arrives last, the walks end at 4 and at 9, then 9, 7 and 4 are freed.
  for (;;) {
    s->stairlock = 0;
    if (!valid(s->prevsec) || steps++ >= NumSectors) break;
    s = &Sectors[s->prevsec];
  }
}

void TakeNewFloor(const floormove_t* mover, sector_t* sector, bool special) {
  sector->FloorPicture = mover->texture;
  if (!special) return;
  sector->Special = static_cast<int16_t>(mover->newspecial);
  sector->reserved0 = mover->newreserved;
}

void Arrive(floormove_t* mover) {
  // Sector and kind are copied out first, because nothing may read the mover once its thinker is
  // removed.
  sector_t* sector = mover->sector;
  P_ReleasePlaneSlot(sector->floordata, mover);
  const uint8_t kind = mover->type;
  if (mover->direction == 1 && kind == FLOOR_DONUTRAISE) TakeNewFloor(mover, sector, true);
  if (mover->direction == -1 && kind == FLOOR_LOWERANDCHANGE) TakeNewFloor(mover, sector, true);
  // Relies on the generic change kinds being consecutive values; the texture-only one leaves the
  // special alone.
  if (kind >= FLOOR_GENERICCHANGETEXTURE && kind <= FLOOR_GENERICCHANGE)
    TakeNewFloor(mover, sector, kind != FLOOR_GENERICCHANGETEXTURE);
  P_RemoveThinker(&mover->thinker);
  ReleaseStairLocks(sector);
  P_SectorSound(sector, SOUND_PSTOP);
}

// Takes 64 bits so that a height plus an offset cannot overflow before it is limited.
fixed_t Clamped(int64_t height) {
  return static_cast<fixed_t>(std::clamp<int64_t>(height, MINSECTORHEIGHT, MAXSECTORHEIGHT));
}

struct floorstart_t {
  int32_t direction;
  fixed_t speed;
};

// Direction and speed of the kinds P_StartFloorMovers knows; speed 0 for the
// others.
floorstart_t FloorStart(int32_t kind) {
  constexpr fixed_t U = FRACUNIT;
  // Indexed by the kind's number, so the entries must keep the order of the FLOOR_ values. Speeds
  // are one or four units per tic.
  static constexpr floorstart_t kinds[] = {
      {-1, U}, {-1, U}, {-1, 4 * U}, {1, U}, {1, U}, {-1, U},     {-1, U}, {-1, 4 * U}, {1, U},
      {-1, U}, {1, U},  {1, 4 * U},  {1, U}, {1, U}, {1, 4 * U}, {1, 0},  {1, U},
  };
  // The donut's raise is refused here although it has a table slot.
  if (kind < 0 || kind >= static_cast<int32_t>(std::size(kinds)) || kind == FLOOR_DONUTRAISE) return {0, 0};
  return kinds[kind];
}

// Besides returning the height, this fills in the picture and special for FLOOR_LOWERANDCHANGE, so
// the mover's type and sector must be set beforehand.
fixed_t FloorDestination(floormove_t* mover) {
  sector_t* sector = mover->sector;
  const fixed_t floor = sector->FloorHeight;
  constexpr fixed_t U = FRACUNIT;
  switch (mover->type) {
    case FLOOR_LOWER:
      return P_FindHighestFloorSurrounding(sector);
    case FLOOR_LOWERTOLOWEST:
      return P_FindLowestFloorSurrounding(sector);
    case FLOOR_TURBOLOWER: {
      const fixed_t highest = P_FindHighestFloorSurrounding(sector);
      // Stops 8 units above the highest neighbour: from 128 with a neighbour at 64 the goal is 72.
      // A floor already level with it stays put instead of rising by 8.
      return highest != floor ? highest + 8 * U : highest;
    }
    case FLOOR_RAISE:
    case FLOOR_RAISECRUSH: {
      // The sector's own ceiling caps the goal, so the floor cannot be sent through it; the
      // crushing kind stops 8 units short.
      const fixed_t dest = std::min(P_FindLowestCeilingSurrounding(sector), sector->CeilingHeight);
      return mover->type == FLOOR_RAISECRUSH ? dest - 8 * U : dest;
    }
    case FLOOR_RAISETONEAREST:
    case FLOOR_RAISETONEARESTTURBO:
      return P_FindNextHighestFloor(sector, floor);
    case FLOOR_LOWERTONEAREST:
      return P_FindNextLowestFloor(sector, floor);
    case FLOOR_LOWER24:
    case FLOOR_RAISE24:
    case FLOOR_RAISE24ANDCHANGE:
      return Clamped(int64_t{floor} + 24 * U);
    case FLOOR_LOWER32TURBO:
    case FLOOR_RAISE32TURBO:
      return Clamped(int64_t{floor} + 32 * U);
    case FLOOR_RAISETOTEXTURE:
      return Clamped(int64_t{floor} + std::min(P_FindShortestTextureAround(sector), MAXSECTORHEIGHT));
    case FLOOR_LOWERANDCHANGE: {
      const fixed_t dest = P_FindLowestFloorSurrounding(sector);
      // The sector's own values are the default, so without a model sector the arrival changes
      // nothing. They are recorded now and applied by Arrive.
      mover->texture = sector->FloorPicture;
      mover->newspecial = sector->Special;
      mover->newreserved = sector->reserved0;
      if (const sector_t* model = P_FindModelFloorSector(dest, sector)) {
        mover->texture = model->FloorPicture;
        mover->newspecial = model->Special;
        mover->newreserved = model->reserved0;
      }
      return dest;
    }
    case FLOOR_RAISE512:
      return Clamped(int64_t{floor} + 512 * U);
    default:
      return floor;
  }
}

}  // namespace

floormove_t* P_NewFloorMover(sector_t* sector, uint8_t kind, int32_t direction, fixed_t speed, fixed_t destination,
                             bool crush) {
  auto* mover = P_NewSpecialThinker<floormove_t>(P_FloorMoverThink);
  // Takes the slot without checking it; the caller must make sure that no other mover holds this
  // floor.
  sector->floordata = mover;
  mover->type = kind;
  mover->sector = sector;
  mover->direction = direction;
  mover->speed = speed;
  mover->floordestheight = destination;
  mover->crush = crush;
  return mover;
}

void P_FloorMoverThink(thinker_t* thinker) {
  // The cast requires the thinker to be the first member of floormove_t.
  auto* mover = reinterpret_cast<floormove_t*>(thinker);
  const planeresult_t result = P_MoveSectorPlane(mover->sector, mover->speed, mover->floordestheight,
                                                 mover->direction, PLANE_FLOOR, mover->crush);
  P_MovingSound(mover->sector);
  // Any other result keeps the mover alive to try again next tic.
  if (result == PLANE_PASTDEST) Arrive(mover);
}

bool P_StartFloorMovers(line_t* line, int32_t kind) {
  const floorstart_t start = FloorStart(kind);
  if (start.speed == 0) return false;
  bool started = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // A floor already in motion is skipped and does not count as started.
    if (sector->floordata) continue;
    // The destination 0 is a placeholder, since FloorDestination needs the finished mover to
    // compute the real one.
    floormove_t* mover = P_NewFloorMover(sector, static_cast<uint8_t>(kind), start.direction, start.speed, 0, false);
    mover->crush = kind == FLOOR_RAISECRUSH;
    mover->floordestheight = FloorDestination(mover);
    // This kind takes the front sector's picture and special at once, not on arrival.
    if (kind == FLOOR_RAISE24ANDCHANGE && line->FrontSector) {
      const sector_t* front = line->FrontSector;
      sector->FloorPicture = front->FloorPicture;
      sector->Special = front->Special;
      sector->reserved0 = front->reserved0;
    }
    P_RealignSectorSlopes(sector);
    started = true;
  }
  return started;
}

namespace {

void DumpFloorMover(const thinker_t* thinker, TWorldDump& dump) {
  const auto* mover = reinterpret_cast<const floormove_t*>(thinker);
  dump.Put8("type", mover->type);
  dump.Put8("crush", mover->crush ? 1 : 0);
  P_DumpSectorRef(dump, mover->sector);
  dump.Put32("direction", mover->direction);
  dump.Put32("newspecial", mover->newspecial);
  dump.Put16("newreserved", mover->newreserved);
  dump.Put16("texture", mover->texture);
  dump.Put32("floordestheight", mover->floordestheight);
  dump.Put32("speed", mover->speed);
}

// The constant exists for its initializer, which registers the dumper at program start; the comma
// expression supplies the value.
const bool floordumper = (P_AddThinkerDumper(P_FloorMoverThink, DumpFloorMover), true);

}  // namespace
