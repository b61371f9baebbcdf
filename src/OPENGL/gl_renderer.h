// The OpenGL build's renderer entry: start-up and shut-down in the game's
// start-up order (the OpenGL renderer itself starts later with the video,
// glx_Init), the console commands, the view size, and one view of a player.
#pragma once

#include <cstdint>

struct player_t;

// R_Init and R_ShutDown of the OpenGL build.
void GL_InitRenderer();
void GL_ShutDownRenderer();

// The renderer's console commands, in their order.
void R_AddRendererCommandsGL();

// |look / 16| of the view player; 0 without free look or with a view-angle
// offset.
extern int32_t viewlookbucket;
// The stretch of the view window, from the last view-size change.
extern double viewwidescreenfactor;

// One view: frame count, view set-up, the walk between scene start and
// scene draw, scene end, then a pending save thumbnail.
void R_RenderPlayerView(player_t* player);
void R_RenderViewGL(player_t* player);
// The view state of the frame from the player.
void R_SetupFrame(player_t* player);
// The view window from gl_screenwidth, gl_screenheight and screenblocks.
void R_ExecuteSetViewSize();
