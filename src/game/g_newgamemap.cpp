/*
 * Turns a requested episode and map into the name of the map that will load, and looks that name
 * up in the lump directory without changing game state.
 */
#include "game/g_newgamemap.h"

#include <algorithm>

#include "resources/w_wad.h"
#include "world/p_setup.h"

std::string G_NewGameMapName(int32_t episode, int32_t map) {
  // Test maps skip the clamp: 9,9 keeps its own name, while 9,8 is named as 3,8.
  const bool testmap = (episode == 9 && map == 9) || (episode == 0 && map == 99);
  if (testmap) return P_GetMapName(episode, map);
  return P_GetMapName(std::clamp(episode, 1, 3), std::clamp(map, 1, 9));
}

bool G_NewGameMapLoadable(int32_t episode, int32_t map) {
  return W_CheckNumForName(G_NewGameMapName(episode, map)) >= 0;
}
