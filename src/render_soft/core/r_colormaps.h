// The colormap tables: 256-byte rows mapping a palette index to the index
// shown at one light level, row 0 brightest, and their 32-bit counterpart;
// and the palette indexes the drawing code takes for fixed colours. Empty
// until the colormaps are loaded from the data.
#pragma once

#include <cstdint>

// The colormap data in use (the default colormaps or the active custom
// colormap's) and its length in bytes.
extern uint8_t* ActiveColormaps;
extern int32_t ActiveColormapsSize;
// One 32-bit colour per byte of the colormap data, and their count.
extern uint32_t* Colormaps32;
extern int32_t Colormaps32Size;

// The default colormaps: SHADES with every 0 replaced by BlackColorIndex,
// padded to 32 maps with its last map.
extern uint8_t* Colormaps;
extern int32_t ColormapsSize;

// The entries of PALETTE's first palette nearest to black, red, green, dark
// blue, yellow, blue, white, grey and light red, among 1..255.
extern uint8_t BlackColorIndex;
extern uint8_t RedColorIndex;
extern uint8_t GreenColorIndex;
extern uint8_t DarkBlueColorIndex;
extern uint8_t YellowColorIndex;
extern uint8_t BlueColorIndex;
extern uint8_t WhiteColorIndex;
extern uint8_t GreyColorIndex;
extern uint8_t LightRedColorIndex;

// The reference colours, then the default colormaps; ActiveColormaps points
// at them. A missing PALETTE or SHADES is fatal, and so is a SHADES lump
// shorter than one map.
void R_InitColormapData();
void R_FreeColormapData();
