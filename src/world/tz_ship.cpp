#include "world/tz_ship.h"

void TZ_PlayerShipThink(player_t*) {}

void TZ_PlayerHitFloor(player_t*) {}
