// The game's walls: lines that take damage and break.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maprecords.h"

// The line's wall takes the damage. Nothing yet.
void TZ_DamageWall(line_t* line, int32_t damage);

// The squared distance in whole units from (x, y) to the nearest point of the
// line's segment.
int64_t TZ_PointSegmentDistance(fixed_t x, fixed_t y, const line_t& line);
