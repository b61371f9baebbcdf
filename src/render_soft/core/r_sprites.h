// Sprite definitions: frames and rotations of each sprite name. Not built
// yet, so no sprite has frames.
#pragma once

#include <cstdint>

// Loads the rotation lumps of every frame of the sprite (purgeable) and
// returns their bytes; 0 while no sprite has frames.
int64_t R_PrecacheSpriteLumps(int32_t sprite);
