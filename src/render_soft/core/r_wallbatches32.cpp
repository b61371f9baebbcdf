/*
 * Passes the drain request through the renderer hook table when a handler is set.
 */
#include "render_soft/core/r_wallbatches32.h"

#include "render_soft/core/r_renderhooks.h"

void R_DrainWallBatches32() {
  if (R_RenderHooks.DrainWallBatches32) R_RenderHooks.DrainWallBatches32();
}
