// The frame's draw lists: runs of wall, flat or sprite records in the order
// the walk added them. Each kind's records and drawers live with the kind.
#pragma once

#include <cstdint>
#include <vector>

enum : uint8_t { GLDI_WALLS = 1, GLDI_FLATS = 2, GLDI_SPRITES = 3 };

struct GLDrawItem {
  uint8_t type;
  int32_t count;
  int32_t first;  // index of the first record in its list
};

// The frame's items; glx_DrawItemCount of them are in use.
extern std::vector<GLDrawItem> glx_DrawItems;
extern int32_t glx_DrawItemCount;
extern int32_t glx_WallCount;
extern int32_t glx_FlatCount;
extern int32_t glx_SpriteCount;

// Counts record `index` of the type into the runs: a record of the last
// run's type lengthens that run, another type starts a new one.
void glx_AddDrawItem(uint8_t type, int32_t index);

// The kind of a wall record (1..9: 8 and 9 are sky walls).
int32_t glx_WallKind(int32_t wall);
void glx_DrawWall(int32_t wall, bool secondpass);
void glx_DrawFlat(int32_t flat);
void glx_DrawSprite(int32_t sprite);
// The depth key of a sprite record: smaller is farther.
int32_t glx_SpriteDepthKey(int32_t sprite);
