#include "world/p_player.h"

player_t players[MAXPLAYERS] = {};

int32_t P_PlayerNumber(const player_t* player) {
  for (int32_t i = 0; i < MAXPLAYERS; i++)
    if (player == &players[i]) return i;
  return -1;
}

void P_RunPlayer(player_t*) {}
