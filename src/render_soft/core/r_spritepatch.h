// Column-post pictures made from decoded sprite pictures (PNG or BMP lumps).
#pragma once

#include <cstdint>
#include <vector>

class TTexture;

// Posts of at most 128 rows; pure black (after the picture's transparent
// colours) is a hole, every other colour the nearest of the 256 palette
// entries. Rows past 253 use the tall-picture form of empty 254 posts.
// Empty for a picture without pixels or wider or taller than 32767.
std::vector<uint8_t> R_PatchFromTexture(TTexture& texture, const uint32_t* palette);
// 1 x 1, one column without a post: what an unreadable sprite lump shows.
std::vector<uint8_t> R_EmptyPatch();
