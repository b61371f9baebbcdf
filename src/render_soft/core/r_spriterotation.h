// Which of a sprite frame's pictures faces the viewer: the slot for the
// angle from the view to the thing less the thing's own angle.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

// Kinds 0..3 (one picture, 8, 16, 32 rotations); -1 for any other kind.
int32_t R_SpriteRotationSlot(int32_t rotate, angle_t a);
