// The renderer's frame interpolation as the world reaches it. The renderer
// sits above the world, so it sets the hook at its start-up.
#pragma once

#include <cstdint>

// No frame interpolation for the next n tics. Nil does nothing.
extern void (*R_SetInterpolationSkip)(int32_t tics);
