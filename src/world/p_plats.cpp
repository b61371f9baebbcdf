/*
 * Moves sector floors up and down as lifts, one thinker per platform. P_StartPlatforms creates a
 * platform in each tagged sector whose floor slot is free, SetUp picks its speed, heights and
 * first direction by kind, and P_AddActivePlat lists it. From then on P_PlatformThink moves the
 * floor through GoUp and GoDown or counts a wait down, according to status. The activeplats list
 * is how a line's tag finds platforms to stop and restart, and a platform has to be in it before
 * its thinker can end it.
 */
#include "world/p_plats.h"

#include <algorithm>

#include "Base/i_error.h"
#include "Base/m_random.h"
#include "world/p_floor.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

plat_t* activeplats[MAXPLATS];

namespace {

constexpr fixed_t U = FRACUNIT;

// Asked for null, this finds the first free slot, since empty slots hold null; P_RemoveActivePlat
// therefore tests for null itself.
int32_t ListSlot(const plat_t* platform) {
  for (int32_t i = 0; i < MAXPLATS; i++)
    if (activeplats[i] == platform) return i;
  return -1;
}

bool Changes(uint8_t kind) { return kind == PLAT_RAISEANDCHANGE || kind == PLAT_RAISETONEARESTANDCHANGE; }

// At either end: a toggle stops there, the others wait.
void Arrive(plat_t* platform) {
  if (platform->type == PLAT_TOGGLEUPDN) {
    // The direction just travelled is kept: a toggle arriving with PLAT_DOWN gets PLAT_UP as its
    // next move in P_ActivateStoppedPlatforms.
    platform->oldstatus = platform->status;
    platform->status = PLAT_INSTASIS;
    return;
  }
  platform->count = platform->wait;
  platform->status = PLAT_WAITING;
  P_SectorSound(platform->sector, SOUND_PSTOP);
}

void GoUp(plat_t* platform) {
  sector_t* sector = platform->sector;
  const planeresult_t result =
      P_MoveSectorPlane(sector, platform->speed, platform->high, 1, PLANE_FLOOR, platform->crush);
  if (Changes(platform->type)) P_MovingSound(sector);
  // A blocked rise without crush turns back at once. With crush the status stays PLAT_UP, so the
  // push is repeated on the next tic.
  if (result == PLANE_CRUSHED && !platform->crush) {
    platform->count = platform->wait;
    platform->status = PLAT_DOWN;
    P_SectorSound(sector, SOUND_PSTART);
  } else if (result == PLANE_PASTDEST) {
    Arrive(platform);
    // A range over the enum values 1 to 5: these kinds end at the top. Kinds 0, 6 and 7 stay
    // listed, so renumbering platkind_t changes which lifts end.
    if (platform->type >= PLAT_DOWNWAITUPSTAY && platform->type <= PLAT_GENLIFT) P_RemoveActivePlat(platform);
  }
}

void GoDown(plat_t* platform) {
  if (P_MoveSectorPlane(platform->sector, platform->speed, platform->low, -1, PLANE_FLOOR, false) != PLANE_PASTDEST)
    return;
  Arrive(platform);
  // These kinds go down only after a blocked rise, back to the start height P_NewPlatform left in
  // low. They have to end here: their wait is 0, and --count would step from 0 to -1 past the test
  // for 0.
  if (Changes(platform->type)) P_RemoveActivePlat(platform);
}

void SetUp(plat_t* platform, int32_t kind, const line_t* line, int32_t amount) {
  sector_t* sector = platform->sector;
  const fixed_t floor = sector->FloorHeight;
  // Capped at the sector's own floor, so low is never above the start: floor 64 with a lowest
  // neighbour of 96 gives 64.
  const fixed_t lowest = std::min(P_FindLowestFloorSurrounding(sector), floor);
  switch (kind) {
    case PLAT_PERPETUALRAISE:
      platform->speed = U;
      platform->low = lowest;
      platform->high = std::max(P_FindHighestFloorSurrounding(sector), floor);
      platform->wait = PLATWAIT;
      platform->status = P_Random() & 1;
      P_SectorSound(sector, SOUND_PSTART);
      return;
    case PLAT_DOWNWAITUPSTAY:
    case PLAT_BLAZEDWUS:
      platform->speed = kind == PLAT_BLAZEDWUS ? 8 * U : 4 * U;
      platform->low = lowest;
      platform->high = floor;
      platform->wait = PLATWAIT;
      platform->status = PLAT_DOWN;
      P_SectorSound(sector, SOUND_PSTART);
      return;
    case PLAT_RAISEANDCHANGE:
    case PLAT_RAISETONEARESTANDCHANGE:
      platform->speed = U / 2;
      sector->FloorPicture = line->FrontSector->FloorPicture;
      if (kind == PLAT_RAISEANDCHANGE) {
        platform->high = floor + amount * U;
      } else {
        platform->high = P_FindNextHighestFloor(sector, floor);
        sector->Special = 0;
        sector->reserved0 = 0;
      }
      platform->wait = 0;
      platform->status = PLAT_UP;
      P_SectorSound(sector, SOUND_STNMOV);
      return;
    case PLAT_TOGGLEUPDN:
      platform->speed = U;
      platform->wait = PLATWAIT;
      platform->crush = true;
      // A toggle travels between its start height and the ceiling height of this moment, which is
      // stored in low.
      platform->low = sector->CeilingHeight;
      platform->high = floor;
      platform->status = PLAT_DOWN;
      return;
    default:
      return;
  }
}

}  // namespace

void P_PlatformStopped(thinker_t*) {}

void P_PlatformThink(thinker_t* thinker) {
  auto* platform = reinterpret_cast<plat_t*>(thinker);
  switch (platform->status) {
    case PLAT_UP:
      GoUp(platform);
      return;
    case PLAT_DOWN:
      GoDown(platform);
      return;
    case PLAT_WAITING:
      if (--platform->count == 0) {
        // Needs exact equality with low; a floor at any other height is sent down.
        platform->status = platform->sector->FloorHeight == platform->low ? PLAT_UP : PLAT_DOWN;
        P_SectorSound(platform->sector, SOUND_PSTART);
      }
      return;
    default:
      return;
  }
}

plat_t* P_NewPlatform(sector_t* sector, uint8_t kind, int32_t tag) {
  auto* platform = P_NewSpecialThinker<plat_t>(P_PlatformThink);
  sector->floordata = platform;
  platform->type = kind;
  platform->sector = sector;
  platform->tag = tag;
  platform->low = sector->FloorHeight;
  return platform;
}

bool P_StartPlatforms(line_t* line, int32_t kind, int32_t amount) {
  bool started = false;
  if (kind == PLAT_TOGGLEUPDN || kind == PLAT_PERPETUALRAISE) P_ActivateStoppedPlatforms(line->Tag);
  if (kind == PLAT_TOGGLEUPDN) started = true;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // A stopped platform still holds its floor slot, so one restarted above gets no second
    // platform here.
    if (sector->floordata) continue;
    plat_t* platform = P_NewPlatform(sector, static_cast<uint8_t>(kind), line->Tag);
    SetUp(platform, kind, line, amount);
    P_AddActivePlat(platform);
    started = true;
  }
  return started;
}

void P_AddActivePlat(plat_t* platform) {
  const int32_t slot = ListSlot(nullptr);
  if (slot < 0) I_Error("P_AddActivePlat(): no more plats!");
  activeplats[slot] = platform;
}

void P_RemoveActivePlat(plat_t* platform) {
  const int32_t slot = ListSlot(platform);
  if (slot < 0 || !platform) I_Error("P_RemoveActivePlat(): can't find plat!");
  P_ReleasePlaneSlot(platform->sector->floordata, platform);
  P_RemoveThinker(&platform->thinker);
  activeplats[slot] = nullptr;
}

void P_ActivateStoppedPlatforms(int32_t tag) {
  for (plat_t* platform : activeplats) {
    if (!platform || platform->tag != tag || platform->status != PLAT_INSTASIS) continue;
    // Toggles reverse; the others resume what they were doing, including a wait with its remaining
    // count.
    if (platform->type == PLAT_TOGGLEUPDN)
      platform->status = platform->oldstatus == PLAT_UP ? PLAT_DOWN : PLAT_UP;
    else
      platform->status = platform->oldstatus;
    platform->thinker.function = P_PlatformThink;
  }
}

bool P_StopPlatforms(line_t* line) {
  bool stopped = false;
  for (plat_t* platform : activeplats) {
    // Platforms already in stasis are skipped, or oldstatus would be overwritten with
    // PLAT_INSTASIS and the direction lost.
    if (!platform || platform->tag != line->Tag || platform->status == PLAT_INSTASIS) continue;
    platform->oldstatus = platform->status;
    platform->status = PLAT_INSTASIS;
    platform->thinker.function = P_PlatformStopped;
    stopped = true;
  }
  return stopped;
}

void P_ClearActivePlats() {
  for (plat_t*& slot : activeplats) slot = nullptr;
}

namespace {

void DumpPlatform(const thinker_t* thinker, TWorldDump& dump) {
  const auto* platform = reinterpret_cast<const plat_t*>(thinker);
  P_DumpSectorRef(dump, platform->sector);
  dump.Put32("speed", platform->speed);
  dump.Put32("low", platform->low);
  dump.Put32("high", platform->high);
  dump.Put32("wait", platform->wait);
  dump.Put32("count", platform->count);
  dump.Put8("status", platform->status);
  dump.Put8("oldstatus", platform->oldstatus);
  dump.Put8("crush", platform->crush ? 1 : 0);
  dump.Put32("tag", platform->tag);
  dump.Put8("type", platform->type);
}

const bool platformdumper = (P_AddThinkerDumper(P_PlatformThink, DumpPlatform), true);
// Stopping swaps the thinker's function, so the stopped one is registered with the same dumper.
const bool stoppeddumper = (P_AddThinkerDumper(P_PlatformStopped, DumpPlatform), true);

}  // namespace
