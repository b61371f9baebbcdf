/*
 * Passes the call to the installed hook and does nothing while none is set.
 */
#include "render_soft/core/r_storedspans32.h"

#include "render_soft/core/r_renderhooks.h"

void R_DrawStoredSpans32() {
  if (R_RenderHooks.DrawStoredSpans32) R_RenderHooks.DrawStoredSpans32();
}
