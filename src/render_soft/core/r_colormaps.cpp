#include "render_soft/core/r_colormaps.h"

uint8_t* ActiveColormaps;
int32_t ActiveColormapsSize;
uint32_t* Colormaps32;
int32_t Colormaps32Size;
