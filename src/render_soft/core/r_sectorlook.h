// Whether a two-sided line between two sectors shows anything at all: both
// walks skip a line whose sectors look alike and that has no middle texture,
// so both programs mark the same lines seen.
#pragma once

struct sector_t;

// Same heights, pictures, light, flat placement, light sectors and 3D floor.
bool R_SectorsLookAlike(const sector_t& front, const sector_t& back);
