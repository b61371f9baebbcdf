// The frame's view from the viewed player: the view point moved by the
// teleport zoom, the chase camera and the earthquake and kept inside the
// sector, the look shift of the centre row, the sector's custom colormap and
// the player's fixed colormap. The renderer writes no player or world state.
#pragma once

#include <cstdint>

#include "render_soft/core/r_lighttables.h"

struct customcolormap_t;
struct player_t;
struct sector_t;

// The next frame recomputes the look shift even with the look at 0 (set by
// the player spawn).
extern bool viewrecentre;
// The look the view size was last applied for.
extern int32_t lastappliedlook;
// The custom colormap in force (none: the normal tables) and the number it
// was chosen by (-2 before the first frame).
extern customcolormap_t* activecustomcolormap;
extern int32_t lastcolormapnum;
// Every scale of the fixed colormap; walllights is the wall light row in use.
extern uint8_t* fixedwalllightrow[MAXLIGHTSCALE];
extern uint8_t** walllights;

// Every step of the frame's view, once per frame.
void R_SetupViewFrame(player_t* player);
// Applies a view-size change at once when the player's look is not the one
// last applied: the fake-look projection follows the look.
void R_UpdateViewForLook(player_t* player);
// The view-point corrections, in this order.
void R_ApplyTeleportZoom(const player_t* player);
void R_ChaseCameraView();
void R_EarthquakeViewShake(const player_t* player);
// The view point, angle and extra light of the player, moved by the teleport
// zoom, the chase camera and the earthquake.
void R_SetViewPoint(player_t* player);
// The player's fixed colormap and its row of the colormaps in use; a row
// past the table reads row 0.
void R_SetFixedColormap(const player_t* player);
// viewz kept 4 units inside the floor and ceiling of its sector, the floor
// tested first.
void R_ClampViewZ();
// The custom colormap the sector's height-transfer sector gives the view
// height; a change of number sets palettechanged once.
void R_ChooseCustomColormap(const sector_t* sector);
// The sines, cosines and aspect of viewangle on the current frame.
void R_SetViewTrigonometry();
// Tests only: the view set-up state as at start.
void R_ResetViewSetup();
