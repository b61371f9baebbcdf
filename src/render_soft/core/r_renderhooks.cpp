/*
 * Holds the one hook table and wraps three of its calls, so their callers need no null test.
 */
#include "render_soft/core/r_renderhooks.h"

TRenderHooks R_RenderHooks;

void R_HookNetUpdate() {
  if (R_RenderHooks.NetUpdate) R_RenderHooks.NetUpdate();
}

int32_t R_HookGameTic() { return R_RenderHooks.GameTic ? R_RenderHooks.GameTic() : 0; }
int32_t R_HookTicStartTime() { return R_RenderHooks.TicStartTime ? R_RenderHooks.TicStartTime() : 0; }
