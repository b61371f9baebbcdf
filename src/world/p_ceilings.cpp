/*
 * Moves sector ceilings with one thinker for each mover. P_StartCeilingMovers makes a mover for
 * each free sector with the line's tag, ties it to the sector's ceilingdata and puts it in
 * activeceilings. P_CeilingMoverThink then moves the plane step by step and hands an arrival to
 * ArriveDown or ArriveUp, which turn the mover round or end it. Stopping keeps the mover in the
 * list with direction 0 and an idle function, so that P_ActivateStoppedCeilings can find it by tag
 * and send it on its old way.
 */
#include "world/p_ceilings.h"

#include "Base/i_error.h"
#include "world/p_floor.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_sectors.h"
#include "world/p_slopes.h"
#include "world/p_worldhash.h"

// Null marks a free slot. Slots are emptied in place, so the list may have gaps and a walk has to
// skip nulls.
ceiling_t* activeceilings[MAXCEILINGS];

namespace {

constexpr fixed_t U = FRACUNIT;

// Called with nullptr it finds the first free slot, and -1 then means the list is full.
int32_t ListSlot(const ceiling_t* mover) {
  for (int32_t i = 0; i < MAXCEILINGS; i++)
    if (activeceilings[i] == mover) return i;
  return -1;
}

// An unlisted mover ends as a listed one would, without its list slot.
void End(ceiling_t* mover) {
  // P_RemoveActiveCeiling leaves an unlisted mover alone, so one that found the list full has to
  // be taken out by hand below, or its sector would stay occupied.
  if (ListSlot(mover) >= 0) {
    P_RemoveActiveCeiling(mover);
    return;
  }
  P_ReleasePlaneSlot(mover->sector->ceilingdata, mover);
  P_RemoveThinker(&mover->thinker);
}

bool Silent(uint8_t kind) { return kind == CEILING_SILENTCRUSHANDRAISE || kind == CEILING_GENERICSILENTCRUSHER; }
bool GenericCrusher(uint8_t kind) { return kind == CEILING_GENERICCRUSHER || kind == CEILING_GENERICSILENTCRUSHER; }

// The changing kinds end by giving the sector their picture, the last two
// also their special and word.
bool ChangeAndEnd(ceiling_t* mover) {
  const uint8_t kind = mover->type;
  // Relies on the changing kinds being the neighbours 9, 10 and 11 in the enum. Kind 12, a
  // crusher, falls outside and its mover is left as it is.
  if (kind < CEILING_GENERICCHANGETEXTURE || kind > CEILING_GENERICCHANGE) return false;
  sector_t* sector = mover->sector;
  sector->CeilingPicture = mover->texture;
  if (kind != CEILING_GENERICCHANGETEXTURE) {
    sector->Special = static_cast<int16_t>(mover->newspecial);
    sector->reserved0 = mover->newreserved;
  }
  // Comes last because the picture, special and word are read from the mover above.
  End(mover);
  return true;
}

void ArriveDown(ceiling_t* mover) {
  switch (mover->type) {
    case CEILING_SILENTCRUSHANDRAISE:
      P_SectorSound(mover->sector, SOUND_PSTOP);
      [[fallthrough]];
    case CEILING_CRUSHANDRAISE:
      // Crushing may have cut the speed to U / 8 on the way down, so the rise is set back to the
      // full U.
      mover->speed = U;
      mover->direction = 1;
      return;
    case CEILING_FASTCRUSHANDRAISE:
      // No speed to restore: SlowsWhenCrushing is false for this kind.
      mover->direction = 1;
      return;
    case CEILING_GENERICCRUSHER:
    case CEILING_GENERICSILENTCRUSHER:
      mover->direction = 1;
      // Only generic crushers below 3 * U are slowed, so only they need their speed back. One with
      // oldspeed 2 * U that fell to U / 8 rises at 2 * U again.
      if (mover->oldspeed < 3 * U) mover->speed = mover->oldspeed;
      return;
    case CEILING_LOWERTOFLOOR:
    case CEILING_LOWERTOLOWEST:
    case CEILING_LOWERTOMAXFLOOR:
    case CEILING_LOWERANDCRUSH:
    case CEILING_GENERIC:
      End(mover);
      return;
    default:
      ChangeAndEnd(mover);
  }
}

void ArriveUp(ceiling_t* mover) {
  switch (mover->type) {
    case CEILING_RAISETOHIGHEST:
    case CEILING_GENERIC:
      End(mover);
      return;
    case CEILING_SILENTCRUSHANDRAISE:
      P_SectorSound(mover->sector, SOUND_PSTOP);
      [[fallthrough]];
    case CEILING_CRUSHANDRAISE:
    case CEILING_FASTCRUSHANDRAISE:
    case CEILING_GENERICCRUSHER:
    case CEILING_GENERICSILENTCRUSHER:
      // The crusher goes down again and so cycles until a line stops it. Speed needs no care here,
      // as it is only cut on the way down.
      mover->direction = -1;
      return;
    default:
      ChangeAndEnd(mover);
  }
}

bool SlowsWhenCrushing(const ceiling_t* mover) {
  switch (mover->type) {
    case CEILING_LOWERANDCRUSH:
    case CEILING_CRUSHANDRAISE:
    case CEILING_SILENTCRUSHANDRAISE:
      return true;
    default:
      // Tests oldspeed and not speed, because speed may already be down to U / 8 and would make a
      // fast crusher look slow.
      return GenericCrusher(mover->type) && mover->oldspeed < 3 * U;
  }
}

// Works out direction, speed and goal heights from the sector as it stands now, so mover->sector
// must be set first. The one-way kinds get only the height they move toward; the crushers need
// both.
void SetUp(ceiling_t* mover, int32_t kind) {
  sector_t* sector = mover->sector;
  mover->speed = U;
  mover->direction = -1;
  switch (kind) {
    case CEILING_LOWERTOFLOOR:
      mover->bottomheight = sector->FloorHeight;
      break;
    case CEILING_RAISETOHIGHEST:
      mover->topheight = P_FindHighestCeilingSurrounding(sector);
      mover->direction = 1;
      break;
    case CEILING_LOWERTOLOWEST:
      mover->bottomheight = P_FindLowestCeilingSurrounding(sector);
      break;
    case CEILING_LOWERTOMAXFLOOR:
      mover->bottomheight = P_FindHighestFloorSurrounding(sector);
      break;
    case CEILING_LOWERANDCRUSH:
      // Stops 8 units above the floor: a floor at 16 gives a bottom of 24.
      mover->bottomheight = sector->FloorHeight + 8 * U;
      break;
    case CEILING_CRUSHANDRAISE:
    case CEILING_FASTCRUSHANDRAISE:
    case CEILING_SILENTCRUSHANDRAISE:
      mover->crush = true;
      // The ceiling's height at the start is the upper turning point of every later cycle.
      mover->topheight = sector->CeilingHeight;
      mover->bottomheight = sector->FloorHeight + 8 * U;
      if (kind == CEILING_FASTCRUSHANDRAISE) mover->speed = 2 * U;
      break;
  }
  // Taken after the switch, so that the fast kind records 2 * U.
  mover->oldspeed = mover->speed;
}

bool IsCrusher(int32_t kind) {
  return kind == CEILING_CRUSHANDRAISE || kind == CEILING_FASTCRUSHANDRAISE || kind == CEILING_SILENTCRUSHANDRAISE;
}

}  // namespace

void P_CeilingMoverStopped(thinker_t*) {}

void P_CeilingMoverThink(thinker_t* thinker) {
  // The cast works because thinker is the first member of ceiling_t; it has to stay first.
  auto* mover = reinterpret_cast<ceiling_t*>(thinker);
  sector_t* sector = mover->sector;
  if (mover->direction == 0) return;
  const bool down = mover->direction == -1;
  // Crush is passed on only for the way down; a rising ceiling passes false.
  const planeresult_t result =
      down ? P_MoveSectorPlane(sector, mover->speed, mover->bottomheight, -1, PLANE_CEILING, mover->crush)
           : P_MoveSectorPlane(sector, mover->speed, mover->topheight, 1, PLANE_CEILING, false);
  if (!Silent(mover->type)) P_MovingSound(sector);
  if (result == PLANE_PASTDEST) {
    // Either call may remove the mover, so it must not be used after this branch.
    if (down) ArriveDown(mover);
    else ArriveUp(mover);
  } else if (result == PLANE_CRUSHED && down && SlowsWhenCrushing(mover)) {
    // A fixed value, so being blocked again on the next step does not slow it further. The
    // crushers get their speed back in ArriveDown.
    mover->speed = U / 8;
  }
}

bool P_StartCeilingMovers(line_t* line, int32_t kind) {
  // The generalised kinds start elsewhere.
  if (kind < CEILING_LOWERTOFLOOR || kind > CEILING_SILENTCRUSHANDRAISE) return false;
  // Has to run apart from the loop: a stopped crusher still holds its sector's ceilingdata, so the
  // loop passes that sector by and only this call gets it moving.
  bool started = IsCrusher(kind) && P_ActivateStoppedCeilings(line);
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    // Doors use the same ceilingdata slot, so a sector with a door at work is skipped too.
    if (sector->ceilingdata) continue;
    auto* mover = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
    mover->sector = sector;
    SetUp(mover, kind);
    sector->ceilingdata = mover;
    mover->tag = sector->Tag;
    mover->type = static_cast<uint8_t>(kind);
    P_AddActiveCeiling(mover);
    P_RealignSectorSlopes(sector);
    started = true;
  }
  return started;
}

void P_AddActiveCeiling(ceiling_t* mover) {
  const int32_t slot = ListSlot(nullptr);
  // With all 30 slots taken the mover still runs and ends through End, but stopping by tag cannot
  // find it.
  if (slot < 0) {
    I_Warning("P_AddActiveCeiling(): Can not add ceiling, limit %d reached\r\n", MAXCEILINGS);
    return;
  }
  activeceilings[slot] = mover;
}

void P_RemoveActiveCeiling(ceiling_t* mover) {
  const int32_t slot = ListSlot(mover);
  if (slot < 0) return;
  P_ReleasePlaneSlot(mover->sector->ceilingdata, mover);
  P_RemoveThinker(&mover->thinker);
  activeceilings[slot] = nullptr;
}

bool P_ActivateStoppedCeilings(line_t* line) {
  bool started = false;
  for (ceiling_t* mover : activeceilings) {
    // Wakes any stopped mover with the tag, whatever its kind, not just the crushers.
    if (!mover || mover->tag != line->Tag || mover->direction != 0) continue;
    mover->direction = mover->olddirection;
    mover->thinker.function = P_CeilingMoverThink;
    started = true;
  }
  return started;
}

bool P_StopCeilingMovers(line_t* line) {
  bool stopped = false;
  for (ceiling_t* mover : activeceilings) {
    // Movers already standing are skipped; otherwise olddirection would be overwritten with 0 and
    // they could not be started again.
    if (!mover || mover->tag != line->Tag || mover->direction == 0) continue;
    mover->olddirection = mover->direction;
    mover->thinker.function = P_CeilingMoverStopped;
    mover->direction = 0;
    stopped = true;
  }
  return stopped;
}

// Only forgets the pointers; the movers and their sectors' ceilingdata are not touched.
void P_ClearActiveCeilings() {
  for (ceiling_t*& slot : activeceilings) slot = nullptr;
}

namespace {

void DumpCeilingMover(const thinker_t* thinker, TWorldDump& dump) {
  const auto* mover = reinterpret_cast<const ceiling_t*>(thinker);
  dump.Put8("type", mover->type);
  P_DumpSectorRef(dump, mover->sector);
  dump.Put32("bottomheight", mover->bottomheight);
  dump.Put32("topheight", mover->topheight);
  dump.Put32("speed", mover->speed);
  dump.Put32("oldspeed", mover->oldspeed);
  dump.Put8("crush", mover->crush ? 1 : 0);
  dump.Put32("direction", mover->direction);
  dump.Put32("newspecial", mover->newspecial);
  dump.Put16("newreserved", mover->newreserved);
  dump.Put16("texture", mover->texture);
  dump.Put32("tag", mover->tag);
  dump.Put32("olddirection", mover->olddirection);
}

// The comma expression registers the dumper during static initialisation and gives the constant
// its value. Both functions are registered because a stopped mover carries the other one.
const bool ceilingdumper = (P_AddThinkerDumper(P_CeilingMoverThink, DumpCeilingMover), true);
const bool stoppeddumper = (P_AddThinkerDumper(P_CeilingMoverStopped, DumpCeilingMover), true);

}  // namespace
