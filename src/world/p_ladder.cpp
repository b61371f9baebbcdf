/*
 * Tests whether a player's object is pushing forward in a ladder sector below its top, and if so
 * gives it upward speed.
 */
#include "world/p_ladder.h"

#include <algorithm>

#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_sectors.h"

bool P_CheckLadder(mobj_t* mo) {
  if (!mo->player || !mo->subsector || !mo->subsector->Sector) return false;
  const sector_t* sector = mo->subsector->Sector;
  if (!(sector->flags2 & SF2_LADDER)) return false;
  // The sector's own floor counts too, in case it is higher than its neighbours.
  const fixed_t top = std::max(sector->FloorHeight, P_FindHighestFloorSurrounding(sector));
  if (mo->z >= top || mo->player->cmd.forwardmove <= 0) return false;
  // Even an object at rest climbs at 1.5 units a tic; the limit is 4.
  mo->momz = std::clamp(P_AproxDistance(mo->momx, mo->momy), LADDER_MINCLIMB, LADDER_MAXCLIMB);
  mo->player->laddercount = LADDER_COUNT;
  return true;
}
