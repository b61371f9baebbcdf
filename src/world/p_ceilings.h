// Ceiling movers and crushers, and the list of the active ones that line
// specials stop and start again.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_thinker.h"

struct line_t;
struct sector_t;

enum ceilingkind_t : uint8_t {
  CEILING_LOWERTOFLOOR = 0,
  CEILING_RAISETOHIGHEST = 1,
  CEILING_LOWERTOLOWEST = 2,
  CEILING_LOWERTOMAXFLOOR = 3,
  CEILING_LOWERANDCRUSH = 4,
  CEILING_CRUSHANDRAISE = 5,
  CEILING_FASTCRUSHANDRAISE = 6,
  CEILING_SILENTCRUSHANDRAISE = 7,
  CEILING_GENERIC = 8,
  CEILING_GENERICCHANGETEXTURE = 9,
  CEILING_GENERICCHANGEZERO = 10,
  CEILING_GENERICCHANGE = 11,
  CEILING_GENERICCRUSHER = 12,
  CEILING_GENERICSILENTCRUSHER = 13,
};

struct ceiling_t {
  thinker_t thinker;
  uint8_t type;
  sector_t* sector;
  fixed_t bottomheight;
  fixed_t topheight;
  fixed_t speed;
  fixed_t oldspeed;
  bool crush;
  int32_t direction;  // 1 up, -1 down, 0 stopped
  int32_t newspecial;
  int16_t newreserved;  // the sector's word after Special
  int16_t texture;
  int32_t tag;
  int32_t olddirection;
};

constexpr int32_t MAXCEILINGS = 30;
extern ceiling_t* activeceilings[MAXCEILINGS];

void P_CeilingMoverThink(thinker_t* mover);
// A stopped mover's function: it waits in the ring until started again.
void P_CeilingMoverStopped(thinker_t* mover);

bool P_StartCeilingMovers(line_t* line, int32_t kind);
void P_AddActiveCeiling(ceiling_t* mover);
// A mover outside the list is not touched.
void P_RemoveActiveCeiling(ceiling_t* mover);
bool P_ActivateStoppedCeilings(line_t* line);
bool P_StopCeilingMovers(line_t* line);

// Level start: empties the active-ceiling slots.
void P_ClearActiveCeilings();
