// The flat records of the OpenGL frame.
#pragma once

#include <cstdint>

struct GLPlane;

// The floor and ceiling of a reached subsector (either may be nil). The
// flats are not built yet: nothing is added.
void glx_AddFlats(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling);
