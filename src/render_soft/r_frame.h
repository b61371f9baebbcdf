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

// Bumped once per drawn view, to tell frames apart.
extern int32_t renderframe;
// The frame records wall depth: the level has 3D floors, or light maps are on.
extern bool usezbuffer;

// The steps of a single-thread frame, in one table so that tests can watch
// the order. Each entry starts as the function named beside it.
struct TRenderFrameSteps {
  void (*UpdateViewForLook)(player_t* player);  // R_UpdateViewForLook
  void (*SetupViewFrame)(player_t* player);     // R_SetupViewFrame
  void (*SelectTransparency8Table)();           // R_SelectTransparency8Table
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
};
extern TRenderFrameSteps R_FrameSteps;

// Draws the player's view into screen 0 (8-bit or 32-bit as VideoMode says).
void R_RenderPlayerFrame(player_t* player);
// The visplane bounds reset started at the end of the last frame, or -1.
int32_t R_PendingBoundsTask();
// Tests only: the frame state as at start and the steps back to their
// functions.
void R_ResetFrame();
