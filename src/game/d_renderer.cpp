/*
 * Forwards the game's renderer, presentation and window-mode calls to the function table of the
 * build that D_Build returns. The table is fetched anew on each call, so no entry is cached here.
 * A null entry turns its call into nothing, and the functions with a bool result then answer
 * false.
 */
#include "game/d_renderer.h"

#include "game/d_main.h"

namespace {

const TDRenderer& Renderer() { return D_Build().renderer; }

// Args is deduced from the entry's signature and from the arguments, and both must agree exactly:
// a short passed to an int32_t parameter does not compile.
template <typename... Args>
void Call(void (*entry)(Args...), Args... args) {
  if (entry) entry(args...);
}

}  // namespace

void D_InitRenderer() { Call(Renderer().init); }
void D_ShutDownRenderer() { Call(Renderer().shutdown); }
void D_RendererTicker() { Call(Renderer().ticker); }
void D_RenderPlayerFrame(player_t* player) { Call(Renderer().renderplayerframe, player); }
void D_FillViewWindow(int32_t screen, int32_t colour) { Call(Renderer().fillviewwindow, screen, colour); }
void D_ExecuteViewSizeChange() { Call(Renderer().executeviewsizechange); }
void D_SetRenderingFunctions() { Call(Renderer().setrenderingfunctions); }
void D_BuildViewBorder() { Call(Renderer().buildviewborder); }
void D_DrawViewBorder() { Call(Renderer().drawviewborder); }
void D_DrawDiskIcon() { Call(Renderer().drawdiskicon); }

// Taking the request clears it, so a second call answers false until the flag is set again.
bool D_TakeBorderRebuild() {
  bool* flag = Renderer().borderneedsrebuild;
  if (!flag || !*flag) return false;
  *flag = false;
  return true;
}

void D_RequestBorderRebuild() {
  if (bool* flag = Renderer().borderneedsrebuild) *flag = true;
}

void D_StoreInterpolationData() { Call(Renderer().storeinterpolation); }
bool D_InterpolateFrame() { return Renderer().interpolateframe && Renderer().interpolateframe(); }
void D_RestoreInterpolationData() { Call(Renderer().restoreinterpolation); }
void D_ResetInterpolation() { Call(Renderer().resetinterpolation); }
void D_ShutDownInterpolation() { Call(Renderer().shutdowninterpolation); }

void D_PresentFrame() { Call(D_Build().present); }
void D_ChangeFullScreen(int32_t mode) { Call(D_Build().changefullscreen, mode); }
