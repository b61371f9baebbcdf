// The colormap tables: 256-byte rows mapping a palette index to the index
// shown at one light level, row 0 brightest, and their 32-bit counterpart.
// Empty until the colormaps are loaded from the data.
#pragma once

#include <cstdint>

// The colormap data in use (the default colormaps or the active custom
// colormap's) and its length in bytes.
extern uint8_t* ActiveColormaps;
extern int32_t ActiveColormapsSize;
// One 32-bit colour per byte of the colormap data, and their count.
extern uint32_t* Colormaps32;
extern int32_t Colormaps32Size;
