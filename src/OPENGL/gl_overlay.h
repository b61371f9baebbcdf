// The canvas drawn over the scene: uploaded into its texture on frames that
// follow a new tic (inside a level only the bands 2D drawing can touch) and
// drawn as one window-sized quad with an alpha test.
#pragma once

#include <climits>
#include <cstdint>

// What the frame's 2D pass leaves for the overlay; the game fills it.
struct TGLOverlayFrame {
  bool newtic = true;       // the frame follows a newly run tic
  bool plainlevel = false;  // a level, automap not shown, menus closed
  bool menusopen = false;
  bool statusbar = true;    // screenblocks below 12
  bool demoplayback = false;
  bool endscreen = false;   // the exit screen is shown
  int32_t topbandrows = 0;  // canvas rows from the top that 2D drawing used
};
extern TGLOverlayFrame GL_OverlayFrame;

// The upload state kept between frames.
struct TGLUploadState {
  bool created = false;
  int32_t fullrefresh = 10;
  int32_t bandcounter = 30;
  int32_t lasttop = INT_MAX;  // unknown
  int32_t statusbarrow = 0;
};
extern TGLUploadState GL_UploadState;

// One frame's uploads: the whole texture defined, and up to two bands of
// canvas rows (rows == 0: none).
struct TGLUploadPlan {
  bool define = false;
  int32_t top = 0, toprows = 0;
  int32_t bottom = 0, bottomrows = 0;
};
// Advances the state by one frame and says what to upload.
TGLUploadPlan GL_PlanCanvasUpload(TGLUploadState& state, const TGLOverlayFrame& frame);

// Draws the canvas over the scene; with finish the frame ends (glx_Finish).
void GL_DrawScreenOverlay(bool finish);
// The present step: nothing until window, screens and canvas exist.
void I_PresentFrame();

// Tests only: the overlay's state as at start.
void GL_ResetOverlayState();
