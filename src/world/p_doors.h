// Doors: a sector's ceiling that rises to just below the lowest neighbouring
// ceiling, waits and lowers to the floor again.
#pragma once

#include <cstdint>
#include <string>

#include "Base/d_types.h"
#include "world/p_thinker.h"

struct line_t;
struct mobj_t;
struct sector_t;

enum doorkind_t : uint8_t {
  DOOR_NORMAL = 0,
  DOOR_CLOSE30THENOPEN = 1,
  DOOR_CLOSE = 2,
  DOOR_OPEN = 3,
  DOOR_RAISEIN5MINS = 4,
  DOOR_BLAZERAISE = 5,
  DOOR_BLAZEOPEN = 6,
  DOOR_BLAZECLOSE = 7,
  DOOR_GENRAISE = 8,
  DOOR_GENBLAZERAISE = 9,
  DOOR_GENOPEN = 10,
  DOOR_GENBLAZEOPEN = 11,
  DOOR_GENCLOSE = 12,
  DOOR_GENBLAZECLOSE = 13,
  DOOR_GENCDO = 14,
  DOOR_GENBLAZECDO = 15,
};

// Direction 1 up, -1 down, 0 waiting at the top, 2 waiting before it first opens.
struct vldoor_t {
  thinker_t thinker;
  uint8_t type;
  sector_t* sector;
  line_t* line;  // the generalised line that started it; nil for the others
  fixed_t topheight;
  fixed_t speed;
  int32_t direction;
  int32_t topwait;
  int32_t topcountdown;
};

constexpr fixed_t VDOORSPEED = 2 * FRACUNIT;
constexpr int32_t VDOORWAIT = 150;

constexpr int32_t SOUND_DOROPN = 20, SOUND_DORCLS = 21, SOUND_BDOPN = 88, SOUND_BDCLS = 89;

// The key texts patch files may replace, by colour: blue, red, yellow.
enum doorkey_t : int32_t { DOORKEY_BLUE, DOORKEY_RED, DOORKEY_YELLOW, NUMDOORKEYS };
extern std::string p_keyactivatetexts[NUMDOORKEYS];
extern std::string p_keyopentexts[NUMDOORKEYS];

void P_DoorThink(thinker_t* door);

// A door in the sector's ceiling slot, waiting 150 tics at a top of the lowest
// neighbouring ceiling less 4 units, recording no line.
vldoor_t* P_NewDoor(sector_t* sector, uint8_t kind, int32_t direction, fixed_t speed);
// The lowest neighbouring ceiling less 4 units.
fixed_t P_DoorTopHeight(const sector_t* sector);

// One door of the kind (0-3, 5-7) in every tagged sector whose ceiling is
// free; true when a door was made, so that a one-shot line whose sectors are
// all busy stays armed.
bool P_StartDoors(line_t* line, int32_t kind);
// The key test of the keyed remote doors, then P_StartDoors.
bool P_StartLockedDoor(line_t* line, int32_t kind, mobj_t* thing);
// The door behind a used line: opens it, or turns a moving one round.
void P_OpenManualDoor(line_t* line, mobj_t* thing);

// The two door specials of sectors, at level start.
void P_SpawnDoorCloseIn30(sector_t* sector);
void P_SpawnDoorRaiseIn5Mins(sector_t* sector);
