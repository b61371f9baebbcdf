// Level actions on sectors: the plane movers (kinds 1 and 13), secret
// sectors (39) and floor scrolling (42).
#include "Base/m_fixed.h"
#include "world/g_flowstate.h"
#include "world/p_heightchange.h"
#include "world/p_mapeffects.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/r_geometry.h"
#include "world/tz_actionparts.h"
#include "world/tz_mapactions.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

namespace {

// Sector flag: the renderers interpolate the sector's planes.
constexpr uint32_t SECF_INTERPOLATE = 0x04;

constexpr uint8_t DIR_UP = 1;
constexpr uint8_t DIR_DOWN = 255;
constexpr uint8_t PLANE_CEILING = 0;
constexpr uint8_t PLANE_FLOOR = 1;

enum planemove_t { PM_BLOCKED, PM_MOVING, PM_ARRIVED };

// Moves the floor or ceiling by the step, stopping at the target. A rising
// floor or a lowering ceiling first needs room for the ships in the sector.
planemove_t MovePlane(sector_t& sector, bool floor, fixed_t target, fixed_t step) {
  fixed_t& height = floor ? sector.FloorHeight : sector.CeilingHeight;
  const bool up = step > 0;
  // The sum is made in 64 bits so that a step near the end of the fixed-point range cannot wrap
  // past the target. A floor at 100 rising by 8 towards 104 gets 108, which counts as arrived and
  // is cut back to 104.
  int64_t next = int64_t{height} + step;
  const bool arrived = up ? next >= target : next <= target;
  if (arrived) next = target;
  const auto moved = static_cast<fixed_t>(next);
  // The two flags are equal for a rising floor and for a lowering ceiling, the two moves that
  // shrink the gap. The test uses the new height before it is stored, so a refused step changes
  // nothing.
  if (floor == up && !TZ_CheckActionRoom(&sector, floor ? moved : sector.FloorHeight,
                                         floor ? sector.CeilingHeight : moved))
    return PM_BLOCKED;
  height = moved;
  return arrived ? PM_ARRIVED : PM_MOVING;
}

bool StandsIn(const mobj_t* mo, const sector_t* sector) {
  // The centre and the four corners of the ship's box are looked up, so a ship with one corner
  // over the line already counts as in the sector.
  const fixed_t r = mo->radius;
  const fixed_t left = M_AddWrap(mo->x, -r), right = M_AddWrap(mo->x, r);
  const fixed_t bottom = M_AddWrap(mo->y, -r), top = M_AddWrap(mo->y, r);
  const fixed_t points[5][2] = {{mo->x, mo->y}, {left, bottom}, {right, bottom}, {left, top}, {right, top}};
  for (const auto& p : points)
    if (R_PointInSubSector(p[0], p[1])->Sector == sector) return true;
  return false;
}

void EnableAndFire(int32_t trigger) {
  if (trigger >= 0 && trigger < TZ_TriggerCount()) TZ_SetTriggerDisabled(TarnoTriggers[trigger], 0);
  TZ_FireTrigger(trigger);
}

// Kind 13's parameters and working values.
constexpr int32_t K13_SECTOR = 40, K13_UPPER = 42, K13_LOWER = 44, K13_DELAY = 46, K13_SPEED = 50, K13_PLANE = 51,
                  K13_DIRECTION = 52, K13_RETURN = 53, K13_STARTSOUND = 62, K13_STOPSOUND = 64,
                  K13_TRIGGERFLAG = 66, K13_TRIGGER = 68, K13_PLAYED = 70, K13_INITIALISED = 71,
                  K13_REPEATDELAY = 72, K13_SAVED = 76, K13_FIRSTDIRECTION = 77;

// The end of kind 13's travel: a round trip turns back once; the stop sound,
// the repeat delay and the trigger.
void SoundMoverArrived(tarnoaction_t& action, sector_t& sector) {
  uint8_t* b = action.bytes;
  bool reversed = false;
  // The two turns must stay one else-if chain: the first leaves down with 1, which is just what
  // the second tests for, and a second turn would undo the first.
  if (b[K13_DIRECTION] == DIR_UP && b[K13_RETURN] == 2) {
    b[K13_DIRECTION] = DIR_DOWN;
    b[K13_RETURN] = 1;
    reversed = true;
  } else if (b[K13_DIRECTION] == DIR_DOWN && b[K13_RETURN] == 1) {
    b[K13_DIRECTION] = DIR_UP;
    b[K13_RETURN] = 2;
    reversed = true;
  }
  P_SectorHeightChanged(&sector, true);
  TZ_PlayGameSound(TZ_ActionInt16(action, K13_STOPSOUND), sector.soundorg.x, sector.soundorg.y);
  b[K13_PLAYED] = 0;
  // A trip that starts down with return 1 becomes up with 2 at the bottom, which differs from the
  // first direction, so it goes on. At the top it becomes down with 1 again, matches, and
  // finishes. A mover with no turn to make finishes at its first arrival.
  const bool roundtrip = b[K13_DIRECTION] == b[K13_FIRSTDIRECTION] && (b[K13_RETURN] == 1 || b[K13_RETURN] == 2);
  if (!reversed || roundtrip) TZ_SetActionFinished(action, 1);
  // The countdown has used up the delay field, so it is refilled from the saved copy and the next
  // leg waits as long as the first did.
  TZ_SetActionInt32(action, K13_DELAY, TZ_ActionInt32(action, K13_REPEATDELAY));
  if (TZ_ActionInt16(action, K13_TRIGGERFLAG) != 0) EnableAndFire(TZ_ActionInt16(action, K13_TRIGGER));
}

}  // namespace

bool TZ_CheckActionRoom(const sector_t* sector, fixed_t floor, fixed_t ceiling) {
  // A gap equal to the ship's height is refused as well: a ship 16 units high needs more than 16.
  // How high the ship flies above the floor plays no part.
  const int64_t gap = int64_t{ceiling} - floor;
  for (int32_t p = 0; p < MAXPLAYERS; p++) {
    const mobj_t* ship = playeringame[p] ? players[p].mo : nullptr;
    if (ship && ship->height >= gap && StandsIn(ship, sector)) return false;
  }
  return true;
}

void TZ_ActMovePlane(int32_t number, tarnoaction_t& action) {
  sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, 40));
  if (!sector) return;
  const int16_t delay = TZ_ActionInt16(action, 46);
  if (delay >= 1) {
    TZ_SetActionInt16(action, 46, delay - 1);
    return;
  }
  const uint8_t code = action.bytes[48], plane = action.bytes[49], direction = action.bytes[50];
  if (direction != DIR_UP && direction != DIR_DOWN) return;
  if (plane != PLANE_CEILING && plane != PLANE_FLOOR) return;
  const fixed_t target = TZ_ActionInt16(action, direction == DIR_UP ? 42 : 44) * FRACUNIT;
  const fixed_t speed = TZ_MoverSpeed(code);
  if (code > 8) sector->flags |= SECF_INTERPOLATE;
  const planemove_t move = MovePlane(*sector, plane == PLANE_FLOOR, target, direction == DIR_UP ? speed : -speed);
  // The action stays unfinished, so the next run tries the same step again and succeeds once the
  // ship has left.
  if (move == PM_BLOCKED) return;
  if (move == PM_ARRIVED) TZ_SetActionFinished(action, 1);
  P_SectorHeightChanged(sector, true);
}

void TZ_ActSoundMover(int32_t number, tarnoaction_t& action) {
  sector_t* sector = TZ_ActionSector(number, TZ_ActionInt16(action, K13_SECTOR));
  if (!sector) return;
  uint8_t* b = action.bytes;
  // The delay field doubles as the countdown, so its first value is saved for later legs before
  // anything is taken off it.
  if (!b[K13_INITIALISED]) {
    TZ_SetActionInt32(action, K13_REPEATDELAY, TZ_ActionInt32(action, K13_DELAY));
    b[K13_INITIALISED] = 1;
  }
  const int32_t delay = TZ_ActionInt32(action, K13_DELAY);
  if (delay >= 1) {
    TZ_SetActionInt32(action, K13_DELAY, delay - 1);
    return;
  }
  // The byte stays set while the plane travels or is blocked, so the start sound plays once per
  // leg; the arrival clears it.
  if (!b[K13_PLAYED]) {
    TZ_PlayGameSound(TZ_ActionInt16(action, K13_STARTSOUND), sector->soundorg.x, sector->soundorg.y);
    b[K13_PLAYED] = 1;
  }
  if (!b[K13_SAVED]) {
    b[K13_FIRSTDIRECTION] = b[K13_DIRECTION];
    b[K13_SAVED] = 1;
  }
  const uint8_t direction = b[K13_DIRECTION], plane = b[K13_PLANE], code = b[K13_SPEED];
  const fixed_t speed = code == 35 ? 10 * FRACUNIT : TZ_MoverSpeed(code);
  fixed_t target, step;
  // Direction 0 with return 2 also heads down. Its direction byte stays 0, so neither turn in
  // SoundMoverArrived matches and the action finishes at the lower height.
  if (direction == DIR_UP) {
    target = TZ_ActionInt16(action, K13_UPPER) * FRACUNIT;
    step = speed;
  } else if (direction == DIR_DOWN || (direction == 0 && b[K13_RETURN] == 2)) {
    target = TZ_ActionInt16(action, K13_LOWER) * FRACUNIT;
    step = -speed;
  } else {
    // Not yet decided: a floor goes down and comes back, a ceiling up.
    if (direction == 0) {
      b[K13_DIRECTION] = plane == PLANE_FLOOR ? DIR_DOWN : DIR_UP;
      b[K13_RETURN] = plane == PLANE_FLOOR ? 1 : 2;
    }
    return;
  }
  if (code > 5) sector->flags |= SECF_INTERPOLATE;
  if (plane != PLANE_CEILING && plane != PLANE_FLOOR) {
    P_SectorHeightChanged(sector, true);
    return;
  }
  const planemove_t move = MovePlane(*sector, plane == PLANE_FLOOR, target, step);
  if (move == PM_BLOCKED) return;
  if (move == PM_MOVING) P_SectorHeightChanged(sector, true);
  else SoundMoverArrived(action, *sector);
}

void TZ_ActSecretSectors(int32_t number, tarnoaction_t& action) {
  for (int32_t i = 0; i < 15; i++) {
    const int16_t index = TZ_ActionInt16(action, 40 + 2 * i);
    if (index == -1) continue;
    sector_t* sector = TZ_ActionSector(number, index);
    // A sector already marked is passed over, so one listed twice, here or by another action, adds
    // one to the total.
    if (!sector || (sector->Special & SPECIAL_SECRET)) continue;
    sector->Special = static_cast<int16_t>(sector->Special | SPECIAL_SECRET);
    totalsecret++;
  }
  TZ_SetActionFinished(action, 1);
}

void TZ_ActScrollFloor(int32_t number, tarnoaction_t& action) {
  // The action is not marked finished, so each further run shifts the floor again by the two
  // offsets, given in whole units.
  const int16_t index = TZ_ActionInt16(action, 40);
  if (index < 0) return;
  if (sector_t* sector = TZ_ActionSector(number, index)) {
    // A floor scrolls for ever: the offsets wrap.
    sector->FloorXOffset = M_AddWrap(sector->FloorXOffset, TZ_ActionInt16(action, 42) * FRACUNIT);
    sector->FloorYOffset = M_AddWrap(sector->FloorYOffset, TZ_ActionInt16(action, 44) * FRACUNIT);
  }
}
