/*
 * Starts the marks at -1, as no blocks exist yet.
 */
#include "render_soft/core/r_framepools.h"

int32_t SlopePlaneHighWater = -1;
int32_t FloorPlane3DHighWater = -1;
int32_t VisSpriteHighWater = -1;
