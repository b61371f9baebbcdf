/*
 * Changes the frame size while the program runs: what depends on the size is torn down, the new
 * size is written and everything is built up again. A request is either passed to the build's own
 * handler or kept until D_ProcessNotifications carries it out through V_SetDisplayMode. That
 * function clamps the size and drops requests that change nothing, and V_ApplyDisplayMode then
 * runs the steps in order through the table D_DisplayModeCalls.
 */
#include "game/d_notify.h"

#include <algorithm>

#include "Base/i_video.h"
#include "Base/mt_pool.h"
#include "game/am_map.h"
#include "game/c_console.h"
#include "game/d_main.h"
#include "game/ps_overlay.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_minusonecolumns.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"
#include "world/p_level.h"

namespace {

struct TPendingMode {
  bool pending = false;
  int32_t width = 0;
  int32_t height = 0;
};
// Holds a single request: a later one made before processing replaces it.
TPendingMode request;

// Turns a renderer member into a plain function the table can hold. The build is looked up at the
// call, so the table follows whichever build is installed, and a nil step is skipped.
template <void (*TDRenderer::*step)()>
void RendererStep() {
  if (void (*call)() = D_Build().renderer.*step) call();
}

void BuildVideoShutDown() {
  if (D_Build().videoshutdown) D_Build().videoshutdown();
}

void BuildVideoStartUp() {
  if (D_Build().videostartup) D_Build().videostartup();
}

// On the title page there is no level to fit the map to: it stays stopped
// until it is next opened.
void OpenAutomapInLevel() {
  if (NumVertexes > 0) AM_Open();
}

void SetViewSizePending() { viewsizepending = true; }

// A reference into the build's own setting, so assigning to it changes the size the build reads.
int32_t& FrameWidth() { return *D_Build().screenwidth; }
int32_t& FrameHeight() { return *D_Build().screenheight; }

constexpr TDisplayModeCalls DefaultDisplayModeCalls = {
    .WaitAllTasks = MT_WaitAllTasks,
    .ShutDownDepthBuffer = RendererStep<&TDRenderer::shutdowndepthbuffer>,
    .FreeVisplaneData = RendererStep<&TDRenderer::freevisplanedata>,
    .FreeSlopeData = RendererStep<&TDRenderer::freeslopedata>,
    .Free3DFloorData = RendererStep<&TDRenderer::free3dfloordata>,
    .ShutDownFake3D = RendererStep<&TDRenderer::shutdownfake3d>,
    .Clear32Cache = R_Clear32Cache,
    .CloseAutomap = AM_Close,
    .ShutDownGraphics = BuildVideoShutDown,
    .ReInitScreens = V_ReInit,
    .InitGraphics = BuildVideoStartUp,
    .OpenAutomap = OpenAutomapInLevel,
    .AdjustConsole = C_AdjustToScreen,
    .SetViewSizePending = SetViewSizePending,
    .InitDepthBuffer = RendererStep<&TDRenderer::initdepthbuffer>,
    .InitFake3D = RendererStep<&TDRenderer::initfake3d>,
    .InitFuzzOffsets = R_InitFuzzOffsets,
    .FillMinusOneColumns = R_FillMinusOneColumns,
    .ResizeOverlay = PS_ResizeOverlayScreenBuffer,
};

}  // namespace

TDisplayModeCalls D_DisplayModeCalls = DefaultDisplayModeCalls;

void D_NotifyDisplayModeChange(int32_t width, int32_t height) {
  if (D_Build().requestdisplaymode) D_Build().requestdisplaymode(width, height);
  else request = {true, width, height};
}

void D_ProcessNotifications() {
  if (!request.pending) return;
  // Cleared before the change runs, so a request made during it survives for the next call.
  request.pending = false;
  V_SetDisplayMode(request.width, request.height);
}

// Rounds down to even numbers and keeps the height at most the width: 1023 x 1500 becomes 1022 x
// 1022.
void V_ClampDisplayMode(int32_t& width, int32_t& height) {
  width = std::clamp(width & ~1, 320, 4096);
  height = std::clamp(height & ~1, 200, 3072);
  height = std::min(height, width);
}

bool V_SetDisplayMode(int32_t width, int32_t height) {
  if (width == FrameWidth() && height == FrameHeight()) return false;
  V_ClampDisplayMode(width, height);
  // Compared again because clamping can lead back to the current size: 1025 x 768 on a 1024 x 768
  // frame needs no rebuild.
  if (width == FrameWidth() && height == FrameHeight()) return false;
  return V_ApplyDisplayMode(width, height);
}

bool V_ApplyDisplayMode(int32_t width, int32_t height) {
  const TDisplayModeCalls& calls = D_DisplayModeCalls;
  // Background tasks may still read the buffers about to be freed.
  calls.WaitAllTasks();
  calls.ShutDownDepthBuffer();
  calls.FreeVisplaneData();
  calls.FreeSlopeData();
  calls.Free3DFloorData();
  calls.ShutDownFake3D();
  calls.Clear32Cache();
  calls.CloseAutomap();
  calls.ShutDownGraphics();
  // The size changes between the two halves: the steps above still see the old size, the ones
  // below the new one.
  FrameWidth() = width;
  FrameHeight() = height;
  calls.ReInitScreens();
  calls.InitGraphics();
  calls.OpenAutomap();
  calls.AdjustConsole();
  calls.SetViewSizePending();
  calls.InitDepthBuffer();
  calls.InitFake3D();
  calls.InitFuzzOffsets();
  calls.FillMinusOneColumns();
  calls.ResizeOverlay();
  return true;
}

void D_ResetNotifications() {
  request = {};
  D_DisplayModeCalls = DefaultDisplayModeCalls;
}
