// The OpenGL build's textured automap: the floor of every seen subsector as
// a fan of textured, lit triangles in the GL automap list, turned with the
// map and culled against the frame.
#pragma once

#include <cstdint>

#include "game/am_mapbuild.h"

struct sector_t;
struct vertex_t;

// Both passes over the subsectors, triangles kept between the columns left
// and right (exclusive) of the frame.
void AM_DrawTexturedSubsectors(int32_t left, int32_t right);
// One triangle of a fan, unless it lies wholly outside the frame.
void AM_AddFlatTriangle(const vertex_t* const (&corners)[3], int32_t flat, const sector_t& sector, int32_t light,
                        int32_t left, int32_t right);
