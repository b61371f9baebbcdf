/*
 * Runs one frame of the player's view through a replaceable table of steps, either all on the
 * calling thread or through the threaded 8-bit or 32-bit frame. It also keeps the records of three
 * background tasks, which are started and waited for by id. The visplane bounds reset is such a
 * task: it starts when the single-thread frame ends and overlaps whatever follows, so the next
 * frame waits for it before drawing.
 */
#include "render_soft/r_frame.h"

#include <atomic>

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
#include "render_soft/r_storedspans.h"
#include "render_soft/r_threadedframe.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/r_dynlights.h"
#include "render_soft/r_transparency8.h"
#include "render_soft/r_zbuffer.h"
#include "world/p_3dfloors.h"
#include "world/p_level.h"

// Set anew for each frame, before any of its steps run.
bool usezbuffer = false;

namespace {

// The entries are matched to the struct by position. Many share one signature, so the compiler
// would not notice two of them swapped; keep both lists in the same order.
constexpr TRenderFrameSteps defaultsteps = {
    R_UpdateViewForLook, R_SetupViewFrame,  R_SelectTransparency8Table, R_RebuildColumnMixTables,
    R_ClearSolidColumnRanges, R_ClearDrawSegs, R_ClearWallScales,     R_ClearVisplanes,
    R_Fake3DSetupClip,   R_ClearVisSprites, R_HookNetUpdate,            R_WalkBSPNode,
    R_AddThingsNearView, R_BuildDrawSegBuckets, R_DrawVisplanes,       R_Draw3DFloorPlanes,
    R_DrawMaskedScene,   R_Fake3DStretchRows, R_ResetVisplaneBounds,

    R_RebuildColumnMixTablesThreaded, R_Fake3DWaitTable, R_ResetWallBatches8, R_ResetWallBatches32,
    R_GrowVisSpriteArrays, R_PrepareThingsTask, R_ExecuteWallBatches8, R_ExecuteWallBatches32,
    R_ExecuteStoredSpans8, R_ExecuteStoredSpans32, R_WaitWallBatches8, R_WaitWallBatches32,
    R_Draw3DFloorPlanesThreaded, R_ExecuteStoredSpansByRows8, R_ExecuteStoredSpansByRows32,
    R_StopThingsPreparation, R_DrawMaskedSceneThreaded,
};

// A background task of the frames: its slot (-1: none, or it ran at once)
// and whether its procedure has returned. A finished task's slot is handed to
// the next task scheduled, so a finished task is never waited for by slot.
struct TFrameTask {
  int32_t slot = -1;
  void (*procedure)() = nullptr;
  std::atomic<bool> done{true};
};
// Indexed by TFrameTaskId, whose values must therefore stay 0 to 2.
TFrameTask tasks[3];

// The scheduler is handed a plain function without arguments, so each task gets its own instance
// that knows its record. The release store pairs with the acquire load in R_WaitFrameTask, which
// makes the task's writes visible to a waiter that skips the wait.
template <int32_t TASK>
void RunFrameTask() {
  tasks[TASK].procedure();
  tasks[TASK].done.store(true, std::memory_order_release);
}
constexpr void (*taskbodies[3])() = {RunFrameTask<0>, RunFrameTask<1>, RunFrameTask<2>};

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
  // The walk starts at the root, the last node in the array.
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
  // Nothing after this in the frame needs the visplanes, so their reset can run in the background.
  R_StartBoundsTask();
}

}  // namespace

// A writable copy of the defaults; R_ResetFrame puts them back after entries were replaced.
TRenderFrameSteps R_FrameSteps = defaultsteps;

void R_StartFrameTask(TFrameTaskId id, void (*procedure)()) {
  TFrameTask& task = tasks[static_cast<int32_t>(id)];
  // The record is reused, so an earlier run has to end before its procedure and flag are
  // overwritten.
  R_WaitFrameTask(id);
  task.procedure = procedure;
  // Has to come before scheduling: a task run at once sets done during that call, and a later
  // store would wipe it out.
  task.done.store(false, std::memory_order_relaxed);
  task.slot = MT_ScheduleTask(taskbodies[static_cast<int32_t>(id)]);
  if (task.slot >= 0) MT_StartTask(task.slot);
}

// Only the main thread schedules: a slot taken over by another task is one
// whose task had returned, so a task not done still owns its slot.
void R_WaitFrameTask(TFrameTaskId id) {
  TFrameTask& task = tasks[static_cast<int32_t>(id)];
  // A slot of -1 means the task never started, ran at once or was already waited for.
  if (task.slot >= 0 && !task.done.load(std::memory_order_acquire)) MT_WaitTask(task.slot);
  task.slot = -1;
}

// With every task slot busy the reset has already run when this returns.
void R_StartBoundsTask() { R_StartFrameTask(TFrameTaskId::BoundsReset, R_FrameSteps.ResetVisplaneBounds); }

void R_RenderPlayerFrame(player_t* player) {
  renderframe++;
  // The last frame's reset may still be writing the bounds that this frame is about to fill.
  R_WaitFrameTask(TFrameTaskId::BoundsReset);
  usezbuffer = LevelHas3dFloors || r_uselightmaps;
  R_SelectSegLoops();
  renderinframe = true;
  if (!R_UseThreadedFrames()) RenderSingleThreadFrame(player);
  else if (VideoMode == 0) R_RenderFrame8Threaded(player);
  else R_RenderFrame32Threaded(player);
  renderinframe = false;
  // Done after the frame, so the next one that records depth starts with a cleared buffer.
  if (usezbuffer) R_ClearZBuffer();
  if (R_RenderHooks.TakeScreenThumbnail) R_RenderHooks.TakeScreenThumbnail();
}

// The slot stays set after the task has returned, so a value of 0 or more does not prove that it
// is still running.
int32_t R_PendingBoundsTask() { return tasks[static_cast<int32_t>(TFrameTaskId::BoundsReset)].slot; }

void R_ResetFrame() {
  // All tasks must have ended before the state they may use is put back.
  for (TFrameTaskId id : {TFrameTaskId::Transparency, TFrameTaskId::Things, TFrameTaskId::BoundsReset})
    R_WaitFrameTask(id);
  renderframe = 0;
  usezbuffer = false;
  R_FrameSteps = defaultsteps;
}
