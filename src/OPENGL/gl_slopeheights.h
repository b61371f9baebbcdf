// Floor and ceiling heights in OpenGL units at an OpenGL point (x, z) =
// (-map x, map y) / 128: the sloped plane's there, the stored height on a
// flat surface.
#pragma once

struct sector_t;

float glx_FloorHeightAt(const sector_t& sector, float x, float z);
float glx_CeilingHeightAt(const sector_t& sector, float x, float z);
