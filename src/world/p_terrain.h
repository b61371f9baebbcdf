// The built-in terrain types of flats (water, lava, slime...), which decide
// the splash a landing makes.
#pragma once

#include <cstdint>
#include <string_view>

enum terraintype_t : int32_t {
  TT_NONE = 0,
  TT_SKY = 1,
  TT_WATER = 2,
  TT_LAVA = 3,
  TT_SLIME = 4,
  TT_NUKAGE = 5,
  TT_GAMEPOOL1 = 6,  // the game's own liquid flats
  TT_GAMEPOOL2 = 7,
  TT_GAMEPOOL3 = 8,
};

// The type of the flat name without regard to case; TT_NONE when the table
// lacks it.
int32_t P_TerrainTypeForFlatName(std::string_view name);
