// Platforms (lifts): a sector's floor moving between a low and a high height,
// waiting at each end, held in a list of 512 so that lines can stop and start
// them again.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_thinker.h"

struct line_t;
struct sector_t;

enum platstatus_t : uint8_t { PLAT_UP = 0, PLAT_DOWN = 1, PLAT_WAITING = 2, PLAT_INSTASIS = 3 };

enum platkind_t : uint8_t {
  PLAT_PERPETUALRAISE = 0,
  PLAT_DOWNWAITUPSTAY = 1,
  PLAT_RAISEANDCHANGE = 2,
  PLAT_RAISETONEARESTANDCHANGE = 3,
  PLAT_BLAZEDWUS = 4,
  PLAT_GENLIFT = 5,
  PLAT_GENPERPETUAL = 6,
  PLAT_TOGGLEUPDN = 7,
};

struct plat_t {
  thinker_t thinker;
  sector_t* sector;
  fixed_t speed;
  fixed_t low;
  fixed_t high;
  int32_t wait;
  int32_t count;
  uint8_t status;
  uint8_t oldstatus;
  bool crush;
  int32_t tag;
  uint8_t type;
};

constexpr int32_t MAXPLATS = 512;
constexpr int32_t PLATWAIT = 105;
constexpr int32_t SOUND_PSTART = 18;
extern plat_t* activeplats[MAXPLATS];

void P_PlatformThink(thinker_t* platform);
// A stopped platform's function: it waits in the ring until started again.
void P_PlatformStopped(thinker_t* platform);

// A platform of the kind in the sector's floor slot, low at its floor, the
// tag given, crush off; not listed yet.
plat_t* P_NewPlatform(sector_t* sector, uint8_t kind, int32_t tag);

// One platform of the kind in every tagged sector whose floor is free (amount:
// the rise of kind 2, in units); true when one started, and always for kind 7.
bool P_StartPlatforms(line_t* line, int32_t kind, int32_t amount);
// Fatal when all slots are taken.
void P_AddActivePlat(plat_t* platform);
// Ends the platform; fatal when it is not listed.
void P_RemoveActivePlat(plat_t* platform);
void P_ActivateStoppedPlatforms(int32_t tag);
bool P_StopPlatforms(line_t* line);

// Level start: empties the active-platform slots.
void P_ClearActivePlats();
