// The map a new game loads for an episode and map, and whether the lump
// directory has it: checked before anything of the running game changes.
#pragma once

#include <cstdint>
#include <string>

// The name of the map G_StartNewGame sets up: outside the test maps (episode
// 9 map 9, episode 0 map 99) the episode is held to 1..3 and the map to 1..9.
std::string G_NewGameMapName(int32_t episode, int32_t map);
// Whether the level set-up finds that map.
bool G_NewGameMapLoadable(int32_t episode, int32_t map);
