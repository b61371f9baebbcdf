/*
 * Holds the drawers' colour depth flag, starting as 8-bit.
 */
#include "render_soft/core/r_drawdepth.h"

uint8_t DrawersAre32Bit = 0;
