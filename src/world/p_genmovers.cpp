/*
 * Decodes generalised line specials and starts the floor, ceiling, lift, stair, crusher or door
 * mover they describe. Each starter subtracts its family's base, reads the fields it needs, and
 * passes a lambda to ForEachFree, which picks the sectors and skips those whose plane is taken.
 * The lambda works out speed and destination for one sector and fills in the mover. Floors, lifts
 * and stairs claim floordata; ceilings, crushers and doors claim ceilingdata, so one mover of each
 * group can share a sector.
 */
#include "world/p_genmovers.h"

#include <algorithm>

#include "Base/m_random.h"
#include "world/g_flowstate.h"
#include "world/p_ceilings.h"
#include "world/p_doors.h"
#include "world/p_floor.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_movers.h"
#include "world/p_plats.h"
#include "world/p_sectors.h"

namespace {

constexpr fixed_t U = FRACUNIT;
// These tables are indexed by two-bit fields of the special, so each needs exactly four entries.
// Floors, ceilings and crushers use PLANESPEEDS; lifts and doors use FASTSPEEDS, which is twice as
// quick.
constexpr fixed_t PLANESPEEDS[4] = {U, 2 * U, 4 * U, 8 * U};
constexpr fixed_t FASTSPEEDS[4] = {2 * U, 4 * U, 8 * U, 16 * U};
constexpr fixed_t STAIRSPEEDS[4] = {U / 4, U / 2, 2 * U, 4 * U};
constexpr fixed_t STAIRSTEPS[4] = {4 * U, 8 * U, 16 * U, 24 * U};
// Delays are in tics, 35 to the second: lifts wait 1, 3, 5 or 10 seconds.
constexpr int32_t LIFTDELAYS[4] = {35, 105, 175, 350};
constexpr int32_t DOORDELAYS[4] = {35, 150, 300, 1050};
// The same bit that P_StartGenStairs reads with Direction(8). The family's base has it clear, so
// it can be flipped in the whole special.
constexpr int32_t STAIRDIRECTION = 0x100;

// The fields of a special, counted from its family's start.
struct genbits_t {
  // For a floor special 0x6151, v is 0x151: trigger 1, speed 2 (4 units a tic), bit 6 set for up,
  // target 2 (next higher floor), no change and no crush.
  int32_t v;
  int32_t Field(int32_t shift, int32_t mask) const { return (v >> shift) & mask; }
  bool Bit(int32_t bit) const { return (v >> bit) & 1; }
  bool Manual() const { return Field(0, 7) >= 6; }
  int32_t Speed() const { return Field(3, 3); }
  int32_t Direction(int32_t bit) const { return Bit(bit) ? 1 : -1; }
};

genbits_t Bits(const line_t* line, int32_t base) { return {line->Special - base}; }

// Calls start with each target sector whose plane is free, and tells whether
// any call started a mover: only the sector behind the line for a manual
// trigger, else every tagged one.
template <class F>
bool ForEachFree(line_t* line, genbits_t bits, bool ceiling, F&& start) {
  auto busy = [ceiling](const sector_t* s) { return (ceiling ? s->ceilingdata : s->floordata) != nullptr; };
  if (bits.Manual()) {
    // A manual trigger ignores the tag; a one-sided line has no sector behind it and starts
    // nothing.
    sector_t* sector = line->BackSector;
    return sector && !busy(sector) && start(sector);
  }
  bool started = false;
  // Busy is tested just before each start, because an earlier start may have taken this sector
  // too: a stair chain can run through others with the same tag.
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s))
    if (!busy(&Sectors[s]) && start(&Sectors[s])) started = true;
  return started;
}

// Own height plus or minus a distance, kept within the sector height bounds.
fixed_t Offset(fixed_t height, int32_t direction, fixed_t distance) {
  // Summed in 64 bits so that a large distance is clamped to the bounds rather than wrapping round
  // to the wrong side.
  const int64_t h = static_cast<int64_t>(height) + static_cast<int64_t>(direction) * distance;
  return static_cast<fixed_t>(std::clamp<int64_t>(h, MINSECTORHEIGHT, MAXSECTORHEIGHT));
}

// Targets 0, 1, 3 and 4 are heights found in the map, whatever the direction. Target 2 uses
// direction to choose the search, and 5 to 7 move by a distance: target 6 going down from floor 64
// ends at 40.
fixed_t FloorTarget(const sector_t* sector, int32_t target, int32_t direction) {
  const fixed_t floor = sector->FloorHeight;
  switch (target) {
    case 0:
      return P_FindHighestFloorSurrounding(sector);
    case 1:
      return P_FindLowestFloorSurrounding(sector);
    case 2:
      return direction == 1 ? P_FindNextHighestFloor(sector, floor) : P_FindNextLowestFloor(sector, floor);
    case 3:
      return P_FindLowestCeilingSurrounding(sector);
    case 4:
      return sector->CeilingHeight;
    case 5:
      return Offset(floor, direction, P_FindShortestTextureAround(sector));
    case 6:
      return Offset(floor, direction, 24 * U);
    default:
      return Offset(floor, direction, 32 * U);
  }
}

// Mirrors FloorTarget with the planes exchanged: targets 3 and 4 are floor heights here, and 5
// measures upper textures.
fixed_t CeilingTarget(const sector_t* sector, int32_t target, int32_t direction) {
  const fixed_t ceiling = sector->CeilingHeight;
  switch (target) {
    case 0:
      return P_FindHighestCeilingSurrounding(sector);
    case 1:
      return P_FindLowestCeilingSurrounding(sector);
    case 2:
      return direction == 1 ? P_FindNextHighestCeiling(sector, ceiling) : P_FindNextLowestCeiling(sector, ceiling);
    case 3:
      return P_FindHighestFloorSurrounding(sector);
    case 4:
      return sector->FloorHeight;
    case 5:
      return Offset(ceiling, direction, P_FindShortestUpperAround(sector));
    case 6:
      return Offset(ceiling, direction, 24 * U);
    default:
      return Offset(ceiling, direction, 32 * U);
  }
}

// The sector whose picture a change takes: the line's front sector, or the
// neighbour at the destination height (its ceiling when `byceiling`).
const sector_t* ChangeModel(const line_t* line, genbits_t bits, const sector_t* sector, fixed_t destination,
                            bool byceiling) {
  // Bit 5 clear takes the line's front sector. With it set the search may find no neighbour at
  // that height; callers test for null and then leave the mover a plain one without a change.
  if (!bits.Bit(5)) return line->FrontSector;
  return byceiling ? P_FindModelCeilingSector(destination, sector) : P_FindModelFloorSector(destination, sector);
}

// Change 1 zeroes the special, 2 keeps the sector's, 3 takes the model's;
// `kinds` are the mover kinds of changes 1, 2 and 3.
template <class M>
void TakeChange(M* mover, int32_t change, const sector_t* model, int16_t picture, const uint8_t (&kinds)[3]) {
  mover->texture = picture;
  // Change must be 1 to 3, since 0 would index before the array; callers leave the model null for
  // 0. Change 2 writes no special, so the caller must have stored the sector's own in the mover
  // first.
  mover->type = kinds[change - 1];
  if (change == 1) {
    mover->newspecial = 0;
    mover->newreserved = 0;
  } else if (change == 3) {
    mover->newspecial = model->Special;
    mover->newreserved = model->reserved0;
  }
}

// One step of a stair chain: the sector waits locked until the chain is done.
void Step(sector_t* sector, int32_t direction, fixed_t speed, fixed_t height) {
  P_NewFloorMover(sector, FLOOR_GENERICSTEP, direction, speed, height, false);
  // A nonzero stairlock keeps NextStep from entering this sector again, which also ends a chain
  // that loops back on itself. The -1 marks the end of the chain until the caller links a further
  // step.
  sector->stairlock = -2;
  sector->nextsec = -1;
}

// The next step across the first line leading out of the sector to a free
// floor of the picture; a vanilla demo counts the height of a busy one too.
sector_t* NextStep(sector_t* sector, int16_t picture, bool anypicture, fixed_t& height, fixed_t step) {
  const bool vanilla = P_PlayingVanillaDemo();
  for (int32_t i = 0; i < sector->linecount; i++) {
    const line_t* line = sector->lines[i];
    // Only lines facing out of the sector count, so a chain runs from front side to back side and
    // the map's line order decides between branches.
    if (!(line->flags & ML_TWOSIDED) || !line->BackSector || line->FrontSector != sector) continue;
    sector_t* back = line->BackSector;
    if (!anypicture && back->FloorPicture != picture) continue;
    // Height is the caller's running total. With a step of 8, one busy neighbour and then a free
    // one, a vanilla demo raises the total by 16 and other play by 8; merging the two additions
    // would put demos out of step.
    if (vanilla) height += step;
    if (back->floordata || back->stairlock != 0) continue;
    if (!vanilla) height += step;
    return back;
  }
  return nullptr;
}

}  // namespace

bool P_StartGenFloor(line_t* line) {
  const genbits_t bits = Bits(line, GENFLOORBASE);
  const int32_t direction = bits.Direction(6), target = bits.Field(7, 7), change = bits.Field(10, 3);
  return ForEachFree(line, bits, false, [&](sector_t* sector) {
    const fixed_t destination = FloorTarget(sector, target, direction);
    floormove_t* mover =
        P_NewFloorMover(sector, FLOOR_GENERIC, direction, PLANESPEEDS[bits.Speed()], destination, bits.Bit(12));
    // The sector's own values are the defaults, stored before TakeChange replaces some of them.
    mover->texture = sector->FloorPicture;
    mover->newspecial = sector->Special;
    mover->newreserved = sector->reserved0;
    // Targets 3 and 4 end at a ceiling height, so the model is matched by its ceiling there. The
    // picture taken is still its floor's.
    const sector_t* model = change ? ChangeModel(line, bits, sector, destination, target == 3 || target == 4) : nullptr;
    static constexpr uint8_t KINDS[3] = {FLOOR_GENERICCHANGEZERO, FLOOR_GENERICCHANGETEXTURE, FLOOR_GENERICCHANGE};
    if (model) TakeChange(mover, change, model, model->FloorPicture, KINDS);
    return true;
  });
}

bool P_StartGenCeiling(line_t* line) {
  const genbits_t bits = Bits(line, GENCEILINGBASE);
  const int32_t direction = bits.Direction(6), target = bits.Field(7, 7), change = bits.Field(10, 3);
  return ForEachFree(line, bits, true, [&](sector_t* sector) {
    auto* mover = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
    // Claims the ceiling slot, which makes the sector busy for later starts.
    sector->ceilingdata = mover;
    mover->sector = sector;
    mover->type = CEILING_GENERIC;
    mover->crush = bits.Bit(12);
    mover->direction = direction;
    mover->speed = PLANESPEEDS[bits.Speed()];
    mover->texture = sector->CeilingPicture;
    mover->newspecial = sector->Special;
    mover->newreserved = sector->reserved0;
    mover->tag = sector->Tag;
    const fixed_t destination = CeilingTarget(sector, target, direction);
    // Only the limit in the direction of travel is set here.
    if (direction == 1) mover->topheight = destination;
    else mover->bottomheight = destination;
    // The reverse of the floor case: targets 3 and 4 end at a floor height, so the neighbour is
    // matched by its floor.
    const bool byfloor = target == 3 || target == 4;
    const sector_t* model = change ? ChangeModel(line, bits, sector, destination, !byfloor) : nullptr;
    static constexpr uint8_t KINDS[3] = {CEILING_GENERICCHANGEZERO, CEILING_GENERICCHANGETEXTURE,
                                         CEILING_GENERICCHANGE};
    if (model) TakeChange(mover, change, model, model->CeilingPicture, KINDS);
    P_AddActiveCeiling(mover);
    return true;
  });
}

bool P_StartGenLift(line_t* line) {
  const genbits_t bits = Bits(line, GENLIFTBASE);
  const int32_t target = bits.Field(8, 3);
  const bool perpetual = target == 3;
  // Wakes stopped platforms of the tag before new ones are started. They don't count in the
  // result, which tells only of new platforms.
  if (perpetual) P_ActivateStoppedPlatforms(line->Tag);
  return ForEachFree(line, bits, false, [&](sector_t* sector) {
    plat_t* platform = P_NewPlatform(sector, perpetual ? PLAT_GENPERPETUAL : PLAT_GENLIFT, line->Tag);
    const fixed_t floor = sector->FloorHeight;
    platform->speed = FASTSPEEDS[bits.Speed()];
    platform->wait = LIFTDELAYS[bits.Field(6, 3)];
    platform->high = floor;
    platform->status = PLAT_DOWN;
    if (target == 1) platform->low = P_FindNextLowestFloor(sector, floor);
    else if (target == 2) platform->low = std::min(P_FindLowestCeilingSurrounding(sector), floor);
    else platform->low = std::min(P_FindLowestFloorSurrounding(sector), floor);
    if (perpetual) {
      platform->high = std::max(P_FindHighestFloorSurrounding(sector), floor);
      // A random bit picks the first direction, so perpetual lifts sharing a tag need not move in
      // step.
      platform->status = P_ExtRandom() & 1;
    }
    P_SectorSound(sector, SOUND_PSTART);
    P_AddActivePlat(platform);
    return true;
  });
}

bool P_StartGenStairs(line_t* line) {
  const genbits_t bits = Bits(line, GENSTAIRSBASE);
  const int32_t direction = bits.Direction(8);
  const fixed_t speed = STAIRSPEEDS[bits.Speed()];
  // Signed by the direction, so the same additions build stairs up or down: from floor 0 with step
  // 8 the chain ends at 8, 16, 24 and so on, or at the negatives of these.
  const fixed_t step = direction * STAIRSTEPS[bits.Field(6, 3)];
  const bool anypicture = bits.Bit(9);
  const bool started = ForEachFree(line, bits, false, [&](sector_t* sector) {
    // A sector still locked by an earlier chain refuses, even when its floor is free again.
    if (sector->stairlock != 0) return false;
    // Taken from the first sector and used for the whole chain.
    const int16_t picture = sector->FloorPicture;
    fixed_t height = sector->FloorHeight + step;
    Step(sector, direction, speed, height);
    sector->prevsec = -1;
    // Links the steps both ways by sector index. Step resets nextsec to -1, so it runs on the new
    // sector before the next round links that one onward.
    for (sector_t* next; (next = NextStep(sector, picture, anypicture, height, step)) != nullptr; sector = next) {
      sector->nextsec = static_cast<int32_t>(next - Sectors);
      Step(next, direction, speed, height);
      next->prevsec = static_cast<int32_t>(sector - Sectors);
    }
    return true;
  });
  // The next use of a tagged line builds the other way. A manual line, or one that started
  // nothing, keeps its direction.
  if (started && !bits.Manual()) line->Special = static_cast<int16_t>(line->Special ^ STAIRDIRECTION);
  return started;
}

bool P_StartGenCrusher(line_t* line) {
  const genbits_t bits = Bits(line, GENCRUSHERBASE);
  // Runs before the new starts, and unlike the lifts a restart alone makes the result true.
  const bool restarted = P_ActivateStoppedCeilings(line);
  const fixed_t speed = PLANESPEEDS[bits.Speed()];
  const bool started = ForEachFree(line, bits, true, [&](sector_t* sector) {
    auto* mover = P_NewSpecialThinker<ceiling_t>(P_CeilingMoverThink);
    sector->ceilingdata = mover;
    mover->sector = sector;
    mover->type = bits.Bit(6) ? CEILING_GENERICSILENTCRUSHER : CEILING_GENERICCRUSHER;
    mover->crush = true;
    mover->direction = -1;
    mover->topheight = sector->CeilingHeight;
    // The crusher first goes down and stops 8 units above the floor; its top is the ceiling height
    // at the start.
    mover->bottomheight = sector->FloorHeight + 8 * U;
    mover->speed = mover->oldspeed = speed;
    mover->texture = sector->CeilingPicture;
    mover->newspecial = sector->Special;
    mover->newreserved = sector->reserved0;
    mover->tag = sector->Tag;
    P_AddActiveCeiling(mover);
    return true;
  });
  return restarted || started;
}

bool P_StartGenLockedDoor(line_t* line) {
  const genbits_t bits = Bits(line, GENLOCKEDBASE);
  const fixed_t speed = FASTSPEEDS[bits.Speed()];
  // Speed fields 2 and 3 (8 and 16 units a tic) take the blazing kinds and their sound.
  const bool fast = speed >= 8 * U;
  const bool stays = bits.Bit(5);
  return ForEachFree(line, bits, true, [&](sector_t* sector) {
    const uint8_t kind =
        stays ? (fast ? DOOR_GENBLAZEOPEN : DOOR_GENOPEN) : (fast ? DOOR_GENBLAZERAISE : DOOR_GENRAISE);
    P_NewDoor(sector, kind, 1, speed)->line = line;
    P_SectorSound(sector, fast ? SOUND_BDOPN : SOUND_DOROPN);
    return true;
  });
}

bool P_StartGenDoor(line_t* line) {
  const genbits_t bits = Bits(line, GENDOORBASE);
  const fixed_t speed = FASTSPEEDS[bits.Speed()];
  const bool fast = speed >= 8 * U;
  const int32_t code = bits.Field(5, 3);
  // Open-wait-close, open-stay, close-wait-open, close-stay; normal and fast.
  static constexpr uint8_t KINDS[4][2] = {{DOOR_GENRAISE, DOOR_GENBLAZERAISE},
                                          {DOOR_GENOPEN, DOOR_GENBLAZEOPEN},
                                          {DOOR_GENCDO, DOOR_GENBLAZECDO},
                                          {DOOR_GENCLOSE, DOOR_GENBLAZECLOSE}};
  return ForEachFree(line, bits, true, [&](sector_t* sector) {
    // Codes 0 and 1 begin by opening, 2 and 3 by closing.
    const bool opens = code <= 1;
    vldoor_t* door = P_NewDoor(sector, KINDS[code][fast ? 1 : 0], opens ? 1 : -1, speed);
    door->line = line;
    door->topwait = DOORDELAYS[bits.Field(8, 3)];
    // A close-wait-open door has to return to where it began, so the height is noted before it
    // moves.
    if (code == 2) door->topheight = sector->CeilingHeight;
    if (!opens) P_SectorSound(sector, SOUND_DORCLS);
    else if (door->topheight != sector->CeilingHeight) P_SectorSound(sector, SOUND_BDOPN);
    return true;
  });
}
