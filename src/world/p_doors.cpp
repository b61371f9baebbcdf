/*
 * Runs doors as a state machine kept in direction: 1 opens, -1 closes, 0 waits and 2 is the long
 * wait before a first opening. The start, manual and spawn functions make doors through P_NewDoor.
 * P_DoorThink then drives each one and calls ArriveUp, ArriveDown or TopWaitOver when a stage
 * ends. A door occupies its sector's ceilingdata until End releases it. Keyed lines pass through
 * KeyAllows before anything moves.
 */
#include "world/p_doors.h"

#include <cstdio>
#include <initializer_list>

#include "Base/i_error.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/p_floor.h"
#include "world/p_genmovers.h"
#include "world/p_level.h"
#include "world/p_lights.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_movers.h"
#include "world/p_player.h"
#include "world/p_sectors.h"
#include "world/p_worldhash.h"

// Indexed by the DOORKEY_ numbers, as are the opening texts and the CARD and SKULL tables in
// HasKey, so all four must keep the same colour order.
std::string p_keyactivatetexts[NUMDOORKEYS] = {
    "You need a blue key to activate this object",
    "You need a red key to activate this object",
    "You need a yellow key to activate this object",
};
std::string p_keyopentexts[NUMDOORKEYS] = {
    "You need a blue key to open this door",
    "You need a red key to open this door",
    "You need a yellow key to open this door",
};

namespace {

constexpr int32_t SOUND_OOF = 34;
// Counted in tics at 35 a second: 30 * 35 is 1050.
constexpr int32_t CLOSEIN30_WAIT = 1050;
// Five minutes are 300 seconds, and 300 * 35 is 10500.
constexpr int32_t RAISEIN5MINS_WAIT = 10500;
constexpr fixed_t BLAZESPEED = 8 * FRACUNIT;

// Releases the ceiling for another mover and then removes the thinker; the door must not be used
// after this.
void End(vldoor_t* door) {
  P_ReleasePlaneSlot(door->sector->ceilingdata, door);
  P_RemoveThinker(&door->thinker);
}

bool IsAnyOf(int32_t value, std::initializer_list<int32_t> set) {
  for (int32_t v : set)
    if (v == value) return true;
  return false;
}

bool SwitchesLights(const vldoor_t* door) {
  const line_t* line = door->line;
  if (!line || line->Tag == 0) return false;
  const int32_t special = line->Special;
  // Above the keyed doors' start, trigger bits 1 and 2 set mean a manual one.
  if (special > GENLOCKEDBASE && (special & 6) == 6) return true;
  // The same ten specials that P_OpenManualDoor tells apart.
  return IsAnyOf(special, {1, 26, 27, 28, 31, 32, 33, 34, 117, 118});
}

void ArriveDown(vldoor_t* door) {
  const bool compat = P_InCompatibilityMode();
  // Done before the switch, because End may remove the door whose line is read here.
  if (!compat && SwitchesLights(door)) P_TurnTagLightsOff(door->line);
  switch (door->type) {
    case DOOR_BLAZERAISE:
    case DOOR_BLAZECLOSE:
    case DOOR_GENBLAZERAISE:
    case DOOR_GENBLAZECLOSE:
      // Only compatibility mode sounds the blazing doors on arrival; the sound at the start of
      // closing is separate.
      if (compat) P_SectorSound(door->sector, SOUND_BDCLS);
      [[fallthrough]];
    case DOOR_NORMAL:
    case DOOR_CLOSE:
    case DOOR_GENRAISE:
    case DOOR_GENCLOSE:
      End(door);
      return;
    case DOOR_CLOSE30THENOPEN:
      door->direction = 0;
      door->topcountdown = CLOSEIN30_WAIT;
      return;
    case DOOR_GENCDO:
    case DOOR_GENBLAZECDO:
      door->direction = 0;
      // These kinds use topwait for their wait at the bottom too, unlike the fixed 1050 tics
      // above.
      door->topcountdown = door->topwait;
      return;
    default:
      return;
  }
}

void ArriveUp(vldoor_t* door) {
  if (!P_InCompatibilityMode() && SwitchesLights(door)) P_TurnTagLightsOn(door->line, 0);
  switch (door->type) {
    case DOOR_NORMAL:
    case DOOR_BLAZERAISE:
    case DOOR_GENRAISE:
    case DOOR_GENBLAZERAISE:
      // The raise kinds stay open for topwait tics, and then TopWaitOver sends them down.
      door->direction = 0;
      door->topcountdown = door->topwait;
      return;
    case DOOR_CLOSE30THENOPEN:
    case DOOR_OPEN:
    case DOOR_BLAZEOPEN:
    case DOOR_GENOPEN:
    case DOOR_GENBLAZEOPEN:
    case DOOR_GENCDO:
    case DOOR_GENBLAZECDO:
      End(door);
      return;
    default:
      return;  // the close kinds and the one waiting five minutes stay
  }
}

// Ends the wait at either end: the raise kinds start closing, while the kinds that close first
// have been waiting at the bottom and now open.
void TopWaitOver(vldoor_t* door) {
  switch (door->type) {
    case DOOR_NORMAL:
    case DOOR_GENRAISE:
      door->direction = -1;
      P_SectorSound(door->sector, SOUND_DORCLS);
      return;
    case DOOR_CLOSE30THENOPEN:
    case DOOR_GENCDO:
      door->direction = 1;
      P_SectorSound(door->sector, SOUND_DOROPN);
      return;
    case DOOR_BLAZERAISE:
    case DOOR_GENBLAZERAISE:
      door->direction = -1;
      P_SectorSound(door->sector, SOUND_BDCLS);
      return;
    case DOOR_GENBLAZECDO:
      door->direction = 1;
      P_SectorSound(door->sector, SOUND_BDOPN);
      return;
    default:
      return;
  }
}

// The close-only kinds keep direction -1 when something blocks them and try again on each step.
// Other kinds turn back up.
bool KeepsPressing(uint8_t kind) {
  return kind == DOOR_CLOSE || kind == DOOR_BLAZECLOSE || kind == DOOR_GENCLOSE || kind == DOOR_GENBLAZECLOSE;
}

// The colour a keyed line asks for, or -1 when it needs none.
int32_t KeyOfLine(int32_t special, bool manual) {
  // The same number means different things in the two cases: 26 asks for blue on a manual door and
  // for no key otherwise.
  if (manual) {
    if (special == 26 || special == 32) return DOORKEY_BLUE;
    if (special == 28 || special == 33) return DOORKEY_RED;
    if (special == 27 || special == 34) return DOORKEY_YELLOW;
    return -1;
  }
  if (special == 99 || special == 133) return DOORKEY_BLUE;
  if (special == 134 || special == 135) return DOORKEY_RED;
  if (special == 136 || special == 137) return DOORKEY_YELLOW;
  return -1;
}

// Card or skull of the colour.
bool HasKey(const player_t* player, int32_t key) {
  static constexpr int32_t CARD[NUMDOORKEYS] = {it_bluecard, it_redcard, it_yellowcard};
  static constexpr int32_t SKULL[NUMDOORKEYS] = {it_blueskull, it_redskull, it_yellowskull};
  return player->cards[CARD[key]] || player->cards[SKULL[key]];
}

// False, telling the player and playing the refusal, when the key is missing.
bool KeyAllows(player_t* player, int32_t key, const std::string* texts) {
  if (key < 0 || HasKey(player, key)) return true;
  // Passing the text through "%s" keeps a percent sign in it from being read as a format, and a
  // long text is cut to the message buffer.
  std::snprintf(player->message, sizeof player->message, "%s", texts[key].c_str());
  S_StartSound(static_cast<const mobj_t*>(nullptr), SOUND_OOF, false);
  return false;
}

}  // namespace

// Four units below the lowest neighbouring ceiling: 128 gives 124.
fixed_t P_DoorTopHeight(const sector_t* sector) { return P_FindLowestCeilingSurrounding(sector) - 4 * FRACUNIT; }

// Takes the ceilingdata slot without looking at what it holds. The wait and top height are
// defaults that callers may replace afterwards.
vldoor_t* P_NewDoor(sector_t* sector, uint8_t kind, int32_t direction, fixed_t speed) {
  auto* door = P_NewSpecialThinker<vldoor_t>(P_DoorThink);
  sector->ceilingdata = door;
  door->type = kind;
  door->sector = sector;
  door->direction = direction;
  door->speed = speed;
  door->topwait = VDOORWAIT;
  door->topheight = P_DoorTopHeight(sector);
  return door;
}

void P_DoorThink(thinker_t* thinker) {
  auto* door = reinterpret_cast<vldoor_t*>(thinker);
  sector_t* sector = door->sector;
  switch (door->direction) {
    case 0:
      // Counts first and then tests, so a wait of 1050 ends on the 1050th call.
      if (--door->topcountdown <= 0) TopWaitOver(door);
      return;
    case 2:
      if (--door->topcountdown == 0 && door->type == DOOR_RAISEIN5MINS) {
        door->direction = 1;
        // As a normal door it then waits at the top and closes like any other.
        door->type = DOOR_NORMAL;
        P_SectorSound(sector, SOUND_DOROPN);
      }
      return;
    case -1: {
      // The goal is the floor's height read anew on each step, so a floor that moves meanwhile is
      // still met. Crush is false, so a result of PLANE_CRUSHED only means that something is in
      // the way.
      const planeresult_t result =
          P_MoveSectorPlane(sector, door->speed, sector->FloorHeight, -1, PLANE_CEILING, false);
      if (result == PLANE_PASTDEST) {
        ArriveDown(door);
      } else if (result == PLANE_CRUSHED && !KeepsPressing(door->type)) {
        // The type stays, so a blocked normal door opens fully, waits again and makes another try
        // at closing.
        door->direction = 1;
        P_SectorSound(sector, SOUND_DOROPN);
      }
      return;
    }
    case 1:
      if (P_MoveSectorPlane(sector, door->speed, door->topheight, 1, PLANE_CEILING, false) == PLANE_PASTDEST)
        ArriveUp(door);
      return;
    default:
      return;
  }
}

bool P_StartDoors(line_t* line, int32_t kind) {
  // Relies on the enum order between DOOR_NORMAL and DOOR_BLAZECLOSE. The five-minute kind is
  // refused because it needs direction 2 and its own countdown from P_SpawnDoorRaiseIn5Mins.
  if (kind < DOOR_NORMAL || kind > DOOR_BLAZECLOSE || kind == DOOR_RAISEIN5MINS) return false;
  bool made = false;
  for (int32_t s = P_FindSectorFromLineTag(line, -1); s >= 0; s = P_FindSectorFromLineTag(line, s)) {
    sector_t* sector = &Sectors[s];
    if (sector->ceilingdata) continue;
    made = true;
    // Relies on the blazing kinds coming last in the accepted range.
    const bool fast = kind >= DOOR_BLAZERAISE;
    const bool closing = kind == DOOR_CLOSE30THENOPEN || kind == DOOR_CLOSE || kind == DOOR_BLAZECLOSE;
    vldoor_t* door = P_NewDoor(sector, static_cast<uint8_t>(kind), closing ? -1 : 1, fast ? BLAZESPEED : VDOORSPEED);
    // This door reopens to the height it closed from, not to 4 units below its neighbours.
    if (kind == DOOR_CLOSE30THENOPEN) door->topheight = sector->CeilingHeight;
    if (closing) {
      P_SectorSound(sector, fast ? SOUND_BDCLS : SOUND_DORCLS);
    } else if (door->topheight != sector->CeilingHeight) {
      // A door already at its top height makes no opening sound, though its thinker is still
      // created.
      P_SectorSound(sector, fast ? SOUND_BDOPN : SOUND_DOROPN);
    }
  }
  return made;
}

bool P_StartLockedDoor(line_t* line, int32_t kind, mobj_t* thing) {
  player_t* player = thing ? thing->player : nullptr;
  // Anything but a player is turned away, even when the line asks for no key.
  if (!player) return false;
  if (!KeyAllows(player, KeyOfLine(line->Special, false), p_keyactivatetexts)) return false;
  return P_StartDoors(line, kind);
}

void P_OpenManualDoor(line_t* line, mobj_t* thing) {
  const int32_t special = line->Special;
  const int32_t key = KeyOfLine(special, true);
  player_t* player = thing ? thing->player : nullptr;
  // On a keyed line a non-player is refused without message or sound; a player without the key
  // gets both from KeyAllows.
  if (key >= 0 && (!player || !KeyAllows(player, key, p_keyopentexts))) return;
  sector_t* sector = line->BackSector;
  if (!sector) {
    I_Warning("P_OpenManualDoor(): Line %d has no back sector\r\n", static_cast<int32_t>(line - Lines));
    return;
  }
  if (sector->ceilingdata && IsAnyOf(special, {1, 26, 27, 28, 117})) {
    // Only a door turns round; a crusher or ceiling mover in the slot is left be.
    auto* busy = static_cast<thinker_t*>(sector->ceilingdata);
    // The slot is untyped and movers of other kinds use it, so the thinker function is what shows
    // that the cast below fits.
    if (busy->function != P_DoorThink) return;
    auto* door = reinterpret_cast<vldoor_t*>(busy);
    // Anyone can send a closing door back up, but only a player can make an opening or waiting one
    // close.
    if (door->direction == -1) door->direction = 1;
    else if (player) door->direction = -1;
    return;
  }
  const bool fast = special == 117 || special == 118;
  P_SectorSound(sector, fast ? SOUND_BDOPN : SOUND_DOROPN);
  uint8_t kind = DOOR_NORMAL;
  if (special >= 31 && special <= 34) kind = DOOR_OPEN;
  else if (special == 117) kind = DOOR_BLAZERAISE;
  else if (special == 118) kind = DOOR_BLAZEOPEN;
  P_NewDoor(sector, kind, 1, fast ? BLAZESPEED : VDOORSPEED);
  // The kinds that stay open work once: with its special cleared, the line does not start the door
  // again.
  if (kind == DOOR_OPEN || kind == DOOR_BLAZEOPEN) line->Special = 0;
}

// Open from the start; blocked while it closes it goes back up to where it
// began and waits as any door does.
void P_SpawnDoorCloseIn30(sector_t* sector) {
  sector->Special = 0;
  // Starts in the waiting state, so once the countdown set below runs out TopWaitOver closes it as
  // a normal door.
  vldoor_t* door = P_NewDoor(sector, DOOR_NORMAL, 0, VDOORSPEED);
  door->topheight = sector->CeilingHeight;
  door->topcountdown = CLOSEIN30_WAIT;
}

void P_SpawnDoorRaiseIn5Mins(sector_t* sector) {
  sector->Special = 0;
  // Direction 2 is the separate long wait in P_DoorThink. The top height stays the one P_NewDoor
  // worked out from the neighbouring ceilings.
  vldoor_t* door = P_NewDoor(sector, DOOR_RAISEIN5MINS, 2, VDOORSPEED);
  door->topcountdown = RAISEIN5MINS_WAIT;
}

namespace {

void DumpDoor(const thinker_t* thinker, TWorldDump& dump) {
  const auto* door = reinterpret_cast<const vldoor_t*>(thinker);
  dump.Put8("type", door->type);
  P_DumpSectorRef(dump, door->sector);
  // Written as an index, or -1 for no line, because a pointer's value could differ from run to
  // run.
  dump.Put32("line", door->line ? static_cast<int32_t>(door->line - Lines) : -1);
  dump.Put32("topheight", door->topheight);
  dump.Put32("speed", door->speed);
  dump.Put32("direction", door->direction);
  dump.Put32("topwait", door->topwait);
  dump.Put32("topcountdown", door->topcountdown);
}

// Registers the dumper during static initialisation; the comma expression only gives the constant
// a value.
const bool doordumper = (P_AddThinkerDumper(P_DoorThink, DumpDoor), true);

}  // namespace
