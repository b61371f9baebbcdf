#include "render_soft/r_threadedframe.h"

#include "render_soft/core/r_spritesort.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_masked.h"
#include "world/p_level.h"

namespace {

// One sequence for both depths: the 8-bit frame chooses its transparency
// table on task A, the 32-bit frame refreshes its colour tables on threads.
template <bool TRUECOLOR>
void RenderThreadedFrame(player_t* player) {
  const TRenderFrameSteps& s = R_FrameSteps;
  s.UpdateViewForLook(player);
  s.SetupViewFrame(player);
  if constexpr (TRUECOLOR) s.Update32BitColorTablesThreaded();
  else R_StartFrameTask(TFrameTaskId::Transparency, s.SelectTransparency8Table);
  s.ClearSolidColumnRanges();
  s.ClearDrawSegs();
  s.ClearWallScales();
  s.ClearVisplanes();
  s.Fake3DWaitTable();
  s.Fake3DSetupClip();
  s.ClearVisSprites();
  s.NetUpdate();
  (TRUECOLOR ? s.ResetWallBatches32 : s.ResetWallBatches8)();
  s.WalkBSPNode(NumNodes - 1);
  s.AddThingsNearView();
  // The task must not allocate while the main thread does.
  s.GrowVisSpriteArrays();
  R_StartFrameTask(TFrameTaskId::Things, s.PrepareThingsTask);
  (TRUECOLOR ? s.ExecuteWallBatches32 : s.ExecuteWallBatches8)();
  s.DrawVisplanes();
  // Plane spans and wall columns cover different pixels.
  (TRUECOLOR ? s.ExecuteStoredSpans32 : s.ExecuteStoredSpans8)();
  (TRUECOLOR ? s.WaitWallBatches32 : s.WaitWallBatches8)();
  s.Draw3DFloorPlanesThreaded();
  (TRUECOLOR ? s.ExecuteStoredSpansByRows32 : s.ExecuteStoredSpansByRows8)();
  R_WaitFrameTask(TFrameTaskId::Transparency);
  s.StopThingsPreparation();
  R_WaitFrameTask(TFrameTaskId::Things);
  s.DrawMaskedSceneThreaded();
  s.NetUpdate();
  s.Fake3DStretchRows();
  s.NetUpdate();
  R_StartBoundsTask();
}

}  // namespace

void R_RenderFrame8Threaded(player_t* player) { RenderThreadedFrame<false>(player); }
void R_RenderFrame32Threaded(player_t* player) { RenderThreadedFrame<true>(player); }

void R_PrepareThingsTask() {
  R_SortVisSprites();
  R_BuildDrawSegBuckets();
  R_PrepareVisSpriteClips();
}
