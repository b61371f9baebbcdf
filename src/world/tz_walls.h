// The game's walls: lines that take damage and break.
#pragma once

#include <cstdint>

#include "world/p_maprecords.h"

// The line's wall takes the damage. Nothing yet.
void TZ_DamageWall(line_t* line, int32_t damage);
