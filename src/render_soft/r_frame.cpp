#include "render_soft/r_frame.h"

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_bsp.h"
#include "render_soft/core/r_colour32.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_fake3d.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_segs.h"
#include "render_soft/r_things.h"
#include "render_soft/r_threadedframes.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_zbuffer.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"

int32_t renderframe = 0;
bool usezbuffer = false;

namespace {

constexpr TRenderFrameSteps defaultsteps = {
    R_UpdateViewForLook, R_SetupViewFrame,  R_SelectTransparency8Table, R_RebuildColumnMixTables,
    R_ClearSolidColumnRanges, R_ClearDrawSegs, R_ClearWallScales,     R_ClearVisplanes,
    R_Fake3DSetupClip,   R_ClearVisSprites, R_HookNetUpdate,            R_WalkBSPNode,
    R_AddThingsNearView, R_BuildDrawSegBuckets, R_DrawVisplanes,       R_Draw3DFloorPlanes,
    R_DrawMaskedScene,   R_Fake3DStretchRows, R_ResetVisplaneBounds,
};

// Task C: the visplane bounds reset, from the end of one frame into the next.
int32_t boundstask = -1;

void RenderSingleThreadFrame(player_t* player) {
  const TRenderFrameSteps& s = R_FrameSteps;
  s.UpdateViewForLook(player);
  s.SetupViewFrame(player);
  s.SelectTransparency8Table();
  s.Update32BitColorTables();
  s.ClearSolidColumnRanges();
  s.ClearDrawSegs();
  s.ClearWallScales();
  s.ClearVisplanes();
  s.Fake3DSetupClip();
  s.ClearVisSprites();
  s.NetUpdate();
  s.WalkBSPNode(NumNodes - 1);
  s.AddThingsNearView();
  s.NetUpdate();
  s.BuildDrawSegBuckets();
  s.DrawVisplanes();
  s.NetUpdate();
  s.Draw3DFloorPlanes();
  s.DrawMaskedScene();
  s.Fake3DStretchRows();
  s.NetUpdate();
  // With every task slot busy the reset has already run here.
  boundstask = MT_ScheduleTask(s.ResetVisplaneBounds);
  if (boundstask >= 0) MT_StartTask(boundstask);
}

}  // namespace

TRenderFrameSteps R_FrameSteps = defaultsteps;

void R_RenderPlayerFrame(player_t* player) {
  renderframe++;
  if (boundstask >= 0) MT_WaitTask(boundstask);
  boundstask = -1;
  usezbuffer = LevelHas3dFloors || r_uselightmaps;
  R_SelectSegLoops();
  renderinframe = true;
  if (!R_UseThreadedFrames()) RenderSingleThreadFrame(player);
  else if (VideoMode == 0) R_RenderThreadedFrame8(player);
  else R_RenderThreadedFrame32(player);
  renderinframe = false;
  if (usezbuffer) R_ClearZBuffer();
  if (R_RenderHooks.TakeScreenThumbnail) R_RenderHooks.TakeScreenThumbnail();
}

int32_t R_PendingBoundsTask() { return boundstask; }

void R_ResetFrame() {
  if (boundstask >= 0) MT_WaitTask(boundstask);
  boundstask = -1;
  renderframe = 0;
  usezbuffer = false;
  R_FrameSteps = defaultsteps;
}
