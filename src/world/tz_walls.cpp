#include "world/tz_walls.h"

void TZ_DamageWall(line_t*, int32_t) {}

bool TZ_WallAlive(const line_t* line) { return (line->wallflags & (0x400 | 0x800)) && line->wallhitpoints > 0; }

bool TZ_BounceOffWall(mobj_t*, line_t*) { return false; }
