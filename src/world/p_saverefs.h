// How many sectors, lines and sides the numbers in a savegame's records may
// name: the level's when a record is read, the map lumps' when a load checks
// the file before the level is set up.
#pragma once

#include <cstdint>

struct saverefs_t {
  int32_t sectors = 0;
  int32_t lines = 0;
  int32_t sides = 0;
  bool Sector(int32_t n) const { return n >= 0 && n < sectors; }
  bool Line(int32_t n) const { return n >= 0 && n < lines; }
  bool Side(int32_t n) const { return n >= 0 && n < sides; }
};

// The level as it is set up now.
saverefs_t P_LevelSaveRefs();
