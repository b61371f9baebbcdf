// One 3D frame of the OpenGL renderer: the scene's start (viewport, scissor,
// projection, camera, empty lists), the draw in its fixed order (sky dome,
// flats, walls by kind, sprites far to near, second-pass walls, glows,
// stencil sky), and the end back in 2D with the border, the invulnerability
// inversion and the flash over the view.
#pragma once

#include <cstdint>
#include <vector>

// Camera x, y (height), z in OpenGL units, then pitch, yaw, roll in degrees.
extern float glx_CameraRecord[6];
extern float glx_ViewPitch;
extern float glx_ViewYaw;
extern float glx_ViewYawRight;
extern float glx_ViewRoll;
// Bumped at every scene start; wraps at 256.
extern uint8_t glx_FrameNumber;
extern uint8_t glx_ScissorOn;
// A sky wall was added this frame.
extern uint8_t glx_SkyVisible;

void glx_StartDrawScene();
void glx_DrawScene();
void glx_EndDrawScene();
// The current matrix times a perspective with its far plane at infinity.
void glx_InfinitePerspective(double znear, double aspect, double fovy);
// That matrix, column-major.
void glx_InfinitePerspectiveMatrix(double znear, double aspect, double fovy, double m[16]);
// The walls of kinds 1..kinds of one pass, item by item from the last.
void glx_DrawWalls(int32_t kinds, bool pass);
void glx_SetFog();

// The pitch the scene uses for a look direction: -look / 32, at most 45.
float glx_PitchForLook(int32_t look);
// Which halves of the dome a pitch shows: the upper one unless looking down
// 35 degrees or more, the lower one unless looking up as far.
void glx_DomeHalves(float pitch, bool& upper, bool& lower);
// The rows of the viewport: the window height, or screenblocks tenths of it
// rounded down to a multiple of 8.
int32_t glx_SceneViewHeight(int32_t windowheight);
// Far before near: key ascending, among equal keys the later record first.
std::vector<int32_t> glx_SpriteDrawOrder(const std::vector<int32_t>& keys);
