// Sprite lumps: the lumps between the sprite markers, with their picture
// width and offsets as 16.16 values, indexed by lump - FirstSpriteLump.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

extern int32_t FirstSpriteLump;
extern int32_t LastSpriteLump;
extern int32_t SpriteLumpCount;
extern std::vector<fixed_t> SpriteLumpWidth;
extern std::vector<fixed_t> SpriteLumpOffset;
extern std::vector<fixed_t> SpriteLumpTopOffset;
// 1 for a lump inside sprite markers whose picture was read.
extern std::vector<uint8_t> SpriteLumpPresent;

// The range runs from the first S_START or SS_START to the last S_END or
// SS_END; misplaced markers warn and run it to the last lump.
void R_InitSpriteLumps();
void R_FreeSpriteLumps();
