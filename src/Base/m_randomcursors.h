// Every random cursor and the seeded index as one value: a run that goes on
// from a world read back (savegames carry none) puts them back as they were.
#pragma once

#include <cstdint>

struct randomcursors_t {
  int32_t misc, play, ext, seeded;
};

randomcursors_t M_RandomCursors();
// Each cursor taken into its table's range.
void M_SetRandomCursors(const randomcursors_t& cursors);
