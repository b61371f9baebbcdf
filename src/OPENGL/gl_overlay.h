// The canvas drawn over the scene: uploaded into its texture on frames that
// follow a new tic (inside a level only the bands 2D drawing can touch) and
// drawn as one window-sized quad with an alpha test.
#pragma once

#include <bitset>
#include <climits>
#include <cstdint>
#include <vector>

// Rows of the 320 x 200 virtual screen.
using TVirtualRows = std::bitset<200>;

// What the frame's 2D pass leaves for the overlay; the game fills it.
struct TGLOverlayFrame {
  bool newtic = true;       // the frame follows a newly run tic
  bool plainlevel = false;  // a level, automap not shown, menus closed
  bool menusopen = false;
  bool statusbar = true;    // screenblocks below 12
  bool demoplayback = false;
  bool endscreen = false;   // the exit screen is shown
  int32_t topbandrows = 0;  // canvas rows from the top that 2D drawing used
  // Virtual rows drawn where the two bands may not reach (game HUD, pause
  // text): uploaded as well, and once more after to clear them.
  TVirtualRows extrarows;
};
extern TGLOverlayFrame GL_OverlayFrame;

// The upload state kept between frames.
struct TGLUploadState {
  bool created = false;
  int32_t fullrefresh = 10;
  int32_t bandcounter = 30;
  int32_t lasttop = INT_MAX;  // unknown
  int32_t statusbarrow = 0;
  TVirtualRows lastextrarows;
};
extern TGLUploadState GL_UploadState;

struct TGLRowBand {
  int32_t row, rows;
  bool operator==(const TGLRowBand&) const = default;
};
// One frame's uploads: the whole texture defined, up to two bands of canvas
// rows (rows == 0: none), and the runs of extra rows outside them.
struct TGLUploadPlan {
  bool define = false;
  int32_t top = 0, toprows = 0;
  int32_t bottom = 0, bottomrows = 0;
  std::vector<TGLRowBand> extra;
};
// Advances the state by one frame and says what to upload.
TGLUploadPlan GL_PlanCanvasUpload(TGLUploadState& state, const TGLOverlayFrame& frame);

// One window-sized quad in colour (1, 1, 1, 1) with alpha test, the bound
// texture's s 0..s and t 0..t over it, t 0 at the top.
void GL_DrawWindowQuad(float s, float t);
// The canvas texture bound, a changed gl_linear_hud applied, and its quad.
void GL_BindCanvasTexture();
void GL_DrawCanvasQuad();
// Draws the canvas over the scene; with finish the frame ends (glx_Finish).
void GL_DrawScreenOverlay(bool finish);
// The present step: nothing until window, screens and canvas exist; a
// pending fade runs to its end inside it, no game tic running meanwhile.
void I_PresentFrame();

// What the fade loop reaches of the game; each entry starts doing nothing
// (the step ends the fade at once) until the game installs its own.
struct TGLWipeCalls {
  void (*captureend)();         // TZ_WipeEndScreen: the new frame, drawn, not yet swapped
  bool (*step)(int32_t tics);   // TZ_WipeScreen: true once the fade is over
  void (*draw2d)();             // the menus and the console into the canvas
  void (*sampleframetime)();    // HU_FPSTick
  void (*setrunning)(bool on);  // the fade-running flag; on also marks a new-tic frame
};
extern TGLWipeCalls GL_WipeCalls;

// Tests only: the overlay's state and the fade calls as at start.
void GL_ResetOverlayState();
