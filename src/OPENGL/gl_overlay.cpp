/*
 * Puts the 2D canvas over the finished scene and ends the frame, or hands over to the end screen
 * or a screen fade. I_PresentFrame drives it: GL_DrawScreenOverlay asks GL_PlanCanvasUpload which
 * canvas rows have to reach the texture, uploads those and draws the quad. The plan depends on
 * GL_OverlayFrame, which describes the current frame, and GL_UploadState, which remembers earlier
 * ones. When a fade is pending the overlay is drawn without finishing the frame, and RunWipe then
 * loops until the fade is over.
 */
#include "OPENGL/gl_overlay.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "Base/i_system.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_endscreen.h"
#include "OPENGL/gl_screentexture.h"
#include "OPENGL/gl_wipe.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/i_glwindow.h"
#include "OPENGL/v_canvas.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

TGLOverlayFrame GL_OverlayFrame;
TGLUploadState GL_UploadState;

namespace {

constexpr int32_t FULLREFRESHFRAMES = 35, BANDPERIOD = 30;
constexpr int32_t DEMOBARROWS = 10;

bool endscreenshown = false;

void NoCall() {}
bool FadeOver(int32_t) { return true; }
void NotRunning(bool) {}
constexpr TGLWipeCalls NOWIPECALLS = {NoCall, FadeOver, NoCall, NoCall, NotRunning};

void Upload(int32_t row, int32_t rows) {
  if (rows <= 0) return;
  // Canvas and texture use the same row numbers, so one row value gives both the source address
  // and the target. The product is taken in 64 bits.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, CanvasWidth, rows, GL_BGRA, GL_UNSIGNED_BYTE,
                  Canvas32 + int64_t(row) * CanvasWidth);
}

void DrawShade() {
  glDisable(GL_TEXTURE_2D);
  glColor4f(0, 0, 0, 0.5f);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0);
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(gl_screenwidth, 0);
  glVertex2i(gl_screenwidth, gl_screenheight);
  glVertex2i(0, gl_screenheight);
  glEnd();
  glEnable(GL_TEXTURE_2D);
}

// The canvas runs of the extra rows of this frame and the last that neither
// band covers.
std::vector<TGLRowBand> ExtraBands(const TVirtualRows& rows, const TGLUploadPlan& plan) {
  std::vector<TGLRowBand> bands;
  // Without a bottom band, extra rows may reach down to the end of the canvas.
  const int32_t bottom = plan.bottomrows > 0 ? plan.bottom : CanvasHeight;
  for (int32_t r = 0; r < int32_t(rows.size()); r++) {
    if (!rows[r]) continue;
    const int32_t first = std::max(V_ScaleY(r), plan.toprows);
    const int32_t end = std::min(V_ScaleY(r + 1), bottom);
    // Nothing is left when the bands already cover the row.
    if (first >= end) continue;
    // Runs that touch are joined. If V_ScaleY doubled its argument, rows 50 and 51 outside both
    // bands would give 100..102 and 102..104, merged into one run of 4 rows from 100.
    if (!bands.empty() && bands.back().row + bands.back().rows >= first)
      bands.back().rows = std::max(bands.back().rows, end - bands.back().row);
    else
      bands.push_back({first, end - first});
  }
  return bands;
}

bool WipePass(int32_t tics) {
  // The window stays answering through the fade; the events wait for the game.
  GL_PumpEvents();
  const bool done = GL_WipeCalls.step(tics);
  // The canvas is emptied first so that draw2d starts from a blank one on each pass.
  MT_ZeroMemory(Canvas32, int64_t(CanvasWidth) * CanvasHeight * 4);
  GL_WipeCalls.draw2d();
  GL_DrawWipe();
  GL_WipeCalls.sampleframetime();
  return done;
}

void RunWipe() {
  // The new frame has been drawn but not swapped at this point, so it has to be captured before
  // the first pass draws the fade.
  GL_WipeCalls.captureend();
  GL_WipeCalls.setrunning(true);
  GL_OverlayFrame.newtic = true;
  I_RunEveryTic(WipePass);
  GL_FreeWipeImage();
  GL_WipeCalls.setrunning(false);
  GL_WipePending = false;
}

}  // namespace

TGLWipeCalls GL_WipeCalls = NOWIPECALLS;

void GL_DrawWindowQuad(float s, float t) {
  glColor4f(1, 1, 1, 1);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, t);
  glVertex2i(0, 0);
  glTexCoord2f(s, t);
  glVertex2i(gl_screenwidth, 0);
  glTexCoord2f(s, 0);
  glVertex2i(gl_screenwidth, gl_screenheight);
  glTexCoord2f(0, 0);
  glVertex2i(0, gl_screenheight);
  glEnd();
}

void GL_DrawCanvasQuad() {
  // The canvas may fill only part of its texture: 640 columns in a 1024 wide texture give s =
  // 0.625. The max keeps a texture size of 0 from dividing by zero.
  GL_DrawWindowQuad(float(CanvasWidth) / float(std::max(CanvasTextureWidth, 1)),
                    float(CanvasHeight) / float(std::max(CanvasTextureHeight, 1)));
}

void GL_BindCanvasTexture() {
  glBindTexture(GL_TEXTURE_2D, gl_screentexture);
  if (gl_linear_hud != gl_hudfilter) {
    // The filter is set on the bound texture, so the bind has to come first; gl_hudfilter
    // remembers the value last applied.
    GL_SetCanvasFilter(gl_linear_hud);
    gl_hudfilter = gl_linear_hud;
  }
}

TGLUploadPlan GL_PlanCanvasUpload(TGLUploadState& state, const TGLOverlayFrame& frame) {
  TGLUploadPlan plan;
  // Leaves before any counter moves, so the counters below count new-tic frames and not redraws.
  if (!frame.newtic) return plan;
  const int32_t ch = CanvasHeight;
  state.bandcounter--;
  if (!state.created) {
    state.created = true;
    state.statusbarrow = V_ScaleY(STATUSBARTOP);
    plan.define = true;
  } else if (frame.plainlevel) {
    if (state.fullrefresh > 0) {
      // After a frame that was not a plain level, the next 35 plain ones still upload the whole
      // canvas before the bands take over.
      state.fullrefresh--;
      plan.toprows = ch;
    } else {
      // An unknown last band counts as the full texture height, which the clamp turns into the
      // whole canvas.
      if (state.lasttop == INT_MAX) state.lasttop = CanvasTextureHeight;
      // The larger of the two bands is sent so that rows used last time and now blank are cleared
      // in the texture. With 40 rows before and 10 now, 40 go up; if it stays at 10, the next
      // frame sends 10.
      plan.toprows = std::clamp(std::max(frame.topbandrows, state.lasttop), 0, ch);
      state.lasttop = frame.topbandrows;
      // With no status bar the bottom band is normally empty, but every 30th new-tic frame
      // refreshes it anyway.
      int32_t start = frame.statusbar || state.bandcounter == 0 ? state.statusbarrow : ch;
      if (frame.demoplayback) start -= V_ScaleY(DEMOBARROWS);
      start = std::clamp(start, 0, ch);
      plan.bottom = start;
      plan.bottomrows = ch - start;
      // Comes last because ExtraBands clips against the two bands already in the plan. Last
      // frame's rows are included to clear what was drawn there.
      plan.extra = ExtraBands(frame.extrarows | state.lastextrarows, plan);
    }
  } else {
    state.fullrefresh = FULLREFRESHFRAMES;
    plan.toprows = ch;
  }
  if (state.bandcounter == 0) state.bandcounter = BANDPERIOD;
  state.lastextrarows = frame.extrarows;
  return plan;
}

void GL_DrawScreenOverlay(bool finish) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glx_Enter2D();
  // Half-transparent canvas pixels and the shade blend over the scene.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  // Drawn before the canvas quad, so the shade darkens the scene but not the menu.
  if (GL_OverlayFrame.menusopen && shademenubackground >= 1) DrawShade();
  // Upload writes to the bound texture, so this must come before the uploads.
  GL_BindCanvasTexture();
  const TGLUploadPlan plan = GL_PlanCanvasUpload(GL_UploadState, GL_OverlayFrame);
  if (plan.define) GL_DefineCanvasTexture();
  Upload(plan.top, plan.toprows);
  Upload(plan.bottom, plan.bottomrows);
  for (const TGLRowBand& band : plan.extra) Upload(band.row, band.rows);
  GL_DrawCanvasQuad();
  glDisable(GL_BLEND);
  glx_Leave2D();
  glPopAttrib();
  if (finish) glx_Finish();
}

void I_PresentFrame() {
  if (!gl_started || !ScreenBuffers[0] || !Canvas32) return;
  GL_CheckFullScreenSetting();
  if (!gl_fullscreen) GL_DisplayBackend->position(gl_windowxpos, gl_windowypos);
  if (GL_OverlayFrame.endscreen || endscreenshown) {
    // Stays set: once the end screen has been shown, later frames draw it even if the frame flag
    // is cleared.
    endscreenshown = true;
    GL_DrawEndScreen();
    return;
  }
  const bool wipe = GL_WipePending;
  GL_DrawScreenOverlay(!wipe);
  if (wipe) RunWipe();
}

void GL_ResetOverlayState() {
  GL_OverlayFrame = {};
  GL_UploadState = {};
  GL_WipeCalls = NOWIPECALLS;
  GL_ResetWipe();
  endscreenshown = false;
}
