// The view globals that the frame's view set-up writes and every drawing
// unit reads; valid from one view set-up to the next. Also the view-size
// request: settings only record one, the next drawn frame applies it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct player_t;

// The point the last frame was rendered from (16.16).
extern fixed_t viewx;
extern fixed_t viewy;
// The player being viewed; none until a level is shown.
extern player_t* viewplayer;
// The eye height and direction of the frame.
extern fixed_t viewz;
extern angle_t viewangle;  // view_angle
// Added to every light level of the frame.
extern int32_t viewextralight;
// Of viewangle, from the 65536-step tables (16.16), and in double.
extern fixed_t viewsine;
extern fixed_t viewcosine;
extern double viewsinef;
extern double viewcosinef;
// SCREENHEIGHT * 1.6 / SCREENWIDTH times the projection factor.
extern double viewaspectf;
struct subsector_t;
extern subsector_t* viewsubsector;
// A sector seen this frame has a 3D floor (the view's, or one whose things
// were added).
extern bool view3dfloorseen;
// The player's fixed colormap (0 none; 32 full bright for 32-bit output) and
// its row of the colormaps in use, or none.
extern int32_t viewfixedcolormapnum;  // view_fixedcolormapnum
extern uint8_t* viewfixedcolormap;     // view_fixedcolormap
// Bumped once per frame so that records are visited once per pass.
extern int32_t visitcount;
// Bumped once per drawn view, to tell frames apart.
extern int32_t renderframe;

// Added to the view angle of every frame: this node's side or back view in a
// network game (-left, -right, -back).
extern angle_t viewangleoffset;
void R_SetViewAngleOffset(angle_t angle);

// The screen size and colour depth last requested (-1 before the first).
extern int32_t requestedblocks;
extern int32_t requesteddepth;
// A view-size change waits for the next frame.
extern bool viewsizepending;
// The colour depth or the custom colormap changed: the 32-bit colour tables
// must follow.
extern bool palettechanged;

// The virtual rows above the status bar area.
constexpr int32_t STATUSBARTOP = 159;

// The view window on screen 0; a width of 0 stands for the whole frame until
// the first view-size change.
extern int32_t viewwidth;    // view_width, ViewWindowWidth
extern int32_t viewheight;   // view_height, ViewWindowHeight
extern int32_t viewwindowx;  // ViewWindowX
extern int32_t viewwindowy;  // ViewWindowY
// Half the window (the look shift moves centery every frame), and in 16.16.
extern int32_t centerx;
extern int32_t centery;  // view_centery
extern fixed_t centerxfrac;
extern fixed_t centeryfrac;

// Records a request from screenblocks and detaillevel (forced into 0..1);
// the same values as last time request nothing.
void R_SetViewSize();
// The window size of the requested screen size on the current frame and its
// centre.
void R_SetViewWindowSize();
