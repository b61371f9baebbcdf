/*
 * Does nothing: both entry points ignore their player and return.
 */
#include "render_soft/r_threadedframes.h"

void R_RenderThreadedFrame8(player_t*) {}
void R_RenderThreadedFrame32(player_t*) {}
