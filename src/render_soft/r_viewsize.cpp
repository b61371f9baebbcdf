/*
 * Rebuilds the view in dependency order: the window size and projection come before the buffer and
 * tables that are computed from them. The last applied colour depth is remembered, so a change of
 * size alone leaves the drawer slots as they are.
 */
#include "render_soft/r_viewsize.h"

#include "Base/i_video.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_fuzzoffsets.h"
#include "render_soft/core/r_lighttables.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_widescreen.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_viewbuffer.h"

namespace {

// The depth the drawer slots were last filled for.
int32_t applieddepth = -1;

}  // namespace

void R_ExecuteViewSizeChange() {
  viewsizepending = false;
  R_SetViewWindowSize();
  R_SetProjection(R_Fake3DZoomFactor(viewplayer), R_WidescreenFactor());
  // Because applieddepth starts at -1, the first call with depth 0 or 1 sees a difference and
  // fills the slots.
  if (requesteddepth != applieddepth) {
    applieddepth = requesteddepth;
    R_SetRenderingFunctions();
    if (requesteddepth == 0) I_BuildPixelPairTable();
  }
  R_InitViewBuffer(viewwidth, viewheight);
  // The fuzz neighbours are a frame row apart.
  R_InitFuzzOffsets();
  R_BuildViewAngleTables();
  R_FillViewHeightArray();
  R_BuildRowSlopes();
  R_BuildColumnScales();
  R_BuildWallLightTables(requesteddepth == 1);
  R_ApplyCustomColormapLights();
}

void R_ResetViewSizeState() { applieddepth = -1; }
