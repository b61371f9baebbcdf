#include "world/tz_ship.h"

void TZ_PlayerShipThink(player_t*) {}

void TZ_PlayerHitFloor(player_t*) {}

void TZ_PlayerHitWall(player_t*, fixed_t, fixed_t) {}
void TZ_ClearPlayerTrail(player_t*) {}
