#include "world/tz_walls.h"

void TZ_DamageWall(line_t*, int32_t) {}
