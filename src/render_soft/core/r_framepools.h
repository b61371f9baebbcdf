// The high-water marks of the per-frame record pools: the last record whose
// level zone blocks exist, -1 for none. A level set-up frees the blocks with
// the level, so it sets every mark back to -1.
#pragma once

#include <cstdint>

extern int32_t SlopePlaneHighWater;
extern int32_t FloorPlane3DHighWater;
extern int32_t VisSpriteHighWater;
