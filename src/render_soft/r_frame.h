// What the frame routine asks of the renderer: the view window, its size
// changes, the drawer slots, the border round it, the player view and the
// disk icon.
#pragma once

#include <cstdint>

#include "render_soft/core/r_view.h"
#include "render_soft/r_border.h"
#include "render_soft/r_diskicon.h"
#include "render_soft/r_state.h"
#include "render_soft/r_viewsize.h"

struct player_t;

// The frame records wall depth: the level has 3D floors, or light maps are on.
extern bool usezbuffer;

// The steps of the frames, in one table so that tests can watch the order.
// Each entry starts as the function named beside it; the single-thread frame
// runs the first block, the threaded frames the second as well.
struct TRenderFrameSteps {
  void (*UpdateViewForLook)(player_t* player);  // R_UpdateViewForLook
  void (*SetupViewFrame)(player_t* player);     // R_SetupViewFrame
  void (*SelectTransparency8Table)();           // R_SelectTransparency8Table, task A when threaded
  void (*Update32BitColorTables)();             // R_RebuildColumnMixTables
  void (*ClearSolidColumnRanges)();             // R_ClearSolidColumnRanges
  void (*ClearDrawSegs)();                      // R_ClearDrawSegs
  void (*ClearWallScales)();                    // R_ClearWallScales
  void (*ClearVisplanes)();                     // R_ClearVisplanes
  void (*Fake3DSetupClip)();                    // R_Fake3DSetupClip
  void (*ClearVisSprites)();                    // R_ClearVisSprites
  void (*NetUpdate)();                          // the game's NetUpdate hook
  void (*WalkBSPNode)(int32_t node);            // R_WalkBSPNode
  void (*AddThingsNearView)();                  // R_AddThingsNearView
  void (*BuildDrawSegBuckets)();                // R_BuildDrawSegBuckets
  void (*DrawVisplanes)();                      // R_DrawVisplanes
  void (*Draw3DFloorPlanes)();                  // R_Draw3DFloorPlanes
  void (*DrawMaskedScene)();                    // R_DrawMaskedScene
  void (*Fake3DStretchRows)();                  // R_Fake3DStretchRows
  void (*ResetVisplaneBounds)();                // R_ResetVisplaneBounds, as task C

  void (*Update32BitColorTablesThreaded)();     // R_RebuildColumnMixTablesThreaded
  void (*Fake3DWaitTable)();                    // R_Fake3DWaitTable
  void (*ResetWallBatches8)();                  // R_ResetWallBatches8
  void (*ResetWallBatches32)();                 // R_ResetWallBatches32
  void (*GrowVisSpriteArrays)();                // R_GrowVisSpriteArrays
  void (*PrepareThingsTask)();                  // R_PrepareThingsTask, as task B
  void (*ExecuteWallBatches8)();                // R_ExecuteWallBatches8
  void (*ExecuteWallBatches32)();               // R_ExecuteWallBatches32
  void (*ExecuteStoredSpans8)();                // R_ExecuteStoredSpans8
  void (*ExecuteStoredSpans32)();               // R_ExecuteStoredSpans32
  void (*WaitWallBatches8)();                   // R_WaitWallBatches8
  void (*WaitWallBatches32)();                  // R_WaitWallBatches32
  void (*Draw3DFloorPlanesThreaded)();          // R_Draw3DFloorPlanesThreaded
  void (*ExecuteStoredSpansByRows8)();          // R_ExecuteStoredSpansByRows8
  void (*ExecuteStoredSpansByRows32)();         // R_ExecuteStoredSpansByRows32
  void (*StopThingsPreparation)();              // R_StopThingsPreparation
  void (*DrawMaskedSceneThreaded)();            // R_DrawMaskedSceneThreaded
};
extern TRenderFrameSteps R_FrameSteps;

// Draws the player's view into screen 0 (8-bit or 32-bit as VideoMode says).
void R_RenderPlayerFrame(player_t* player);
// The visplane bounds reset started at the end of the last frame, or -1.
int32_t R_PendingBoundsTask();
// Starts the bounds reset as task C (at once when no task slot is free).
void R_StartBoundsTask();
// The frames' background tasks: A chooses the 8-bit transparency table, B
// prepares the things, C resets the visplane bounds.
enum class TFrameTaskId : int32_t { Transparency, Things, BoundsReset };
// Starts the task on a free slot, or runs it at once when none is free.
void R_StartFrameTask(TFrameTaskId id, void (*procedure)());
// Returns once the task has run; at once for a task not started.
void R_WaitFrameTask(TFrameTaskId id);
// Tests only: the frame state as at start and the steps back to their
// functions.
void R_ResetFrame();
