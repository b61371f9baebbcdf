// Fullscreen, window placement, screen size and the changes deferred to the
// end of a main-loop pass.
#include <algorithm>

#include <GL/gl.h>
#include <GL/glu.h>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_screentexture.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/i_glwindow.h"
#include "render_soft/core/r_view.h"

TGLScreenUsers GL_ScreenUsers;

namespace {

constexpr int32_t MINWIDTH = 320, MAXWIDTH = 4096;
constexpr int32_t MINHEIGHT = 200, MAXHEIGHT = 3072;

bool sizepending = false;
int32_t pendingwidth = 0, pendingheight = 0;
bool togglepending = false;
// The window mode a switch asked for: -1 none, else 0 or 1.
int32_t pendingfullscreen = -1;
// The fullscreen setting the last frame saw; -1 so that the first differs.
int32_t lastfullscreen = -1;

void Call(void (*hook)()) {
  if (hook) hook();
}

// SDL never refuses a size: one missing from the mode list counts as refused.
bool SwitchToFullScreen() {
  const TGLDisplayBackend& display = *GL_DisplayBackend;
  return display.hasmode(gl_screenwidth, gl_screenheight) &&
         display.setdisplaymode(gl_screenwidth, gl_screenheight) == 0 && display.setfullscreen(true) == 0;
}

int32_t Limit(int32_t value, int32_t low, int32_t high) {
  value &= ~1;
  return value > high ? high : std::max(value, low);
}

}  // namespace

void GL_SetWindowStyle(bool fullscreen) {
  if (fullscreen) GL_DisplayBackend->place(false, 0, 0, gl_screenwidth, gl_screenheight);
  else GL_DisplayBackend->place(true, gl_windowxpos, gl_windowypos, gl_screenwidth, gl_screenheight);
}

// A refused mode leaves the window windowed, and the setting says so.
void GL_ChangeFullScreen(bool fullscreen) {
  GL_SetWindowStyle(gl_fullscreen);
  if (fullscreen && !SwitchToFullScreen()) {
    I_Warning("GL_ChangeFullScreen(): Can not change to fullscreen mode\r\n");
    fullscreen = false;
  }
  if (!fullscreen) GL_DisplayBackend->setfullscreen(false);
  gl_fullscreen = fullscreen;
  GL_SetWindowStyle(gl_fullscreen);
}

bool GL_ChangeScreenSize(int32_t width, int32_t height, bool force) {
  if (!force && width == gl_screenwidth && height == gl_screenheight) return false;
  width = Limit(width, MINWIDTH, MAXWIDTH);
  height = std::min(Limit(height, MINHEIGHT, MAXHEIGHT), width);
  if (!force && width == gl_screenwidth && height == gl_screenheight) return false;
  MT_WaitAllTasks();
  Call(GL_ScreenUsers.close);
  gl_screenwidth = width;
  gl_screenheight = height;
  Call(GL_ScreenUsers.rebuild);
  if (gl_screentexture) {
    const GLuint name = gl_screentexture;
    glDeleteTextures(1, &name);
    gl_screentexture = 0;
  }
  GL_CreateScreenTexture();
  GL_ChangeFullScreen(gl_fullscreen);
  GL_SetProjection();
  GL_SetDefaultState();
  glViewport(0, 0, width, height);
  // The view window and projection follow on the next frame.
  viewsizepending = true;
  Call(GL_ScreenUsers.reopen);
  return true;
}

void GL_ResetDisplay() { GL_ApplyFullScreen(gl_fullscreen); }

void GL_ApplyFullScreen(bool fullscreen) {
  GL_ChangeFullScreen(fullscreen);
  GL_SetProjection();
  GL_SetDefaultState();
  glViewport(0, 0, gl_screenwidth, gl_screenheight);
}

void GL_SetProjection() {
  glViewport(0, 0, gl_screenwidth, gl_screenheight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, double(gl_screenwidth) / gl_screenheight, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void GL_SetDefaultState() {
  glClearColor(0, 0, 0, 0);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_TEXTURE_2D);
}

void V_RequestScreenSize(int32_t width, int32_t height) {
  pendingwidth = width;
  pendingheight = height;
  sizepending = true;
}

void V_RequestFullScreenToggle() { togglepending = true; }

void V_RequestFullScreenSwitch() {
  const bool now = pendingfullscreen >= 0 ? pendingfullscreen == 1 : gl_fullscreen;
  pendingfullscreen = now ? 0 : 1;
}

void V_ApplyPendingDisplayMode() {
  if (sizepending) {
    GL_ChangeScreenSize(pendingwidth, pendingheight, false);
    sizepending = false;
  }
  if (togglepending) {
    GL_ResetDisplay();
    togglepending = false;
  }
  if (pendingfullscreen >= 0) {
    GL_ApplyFullScreen(pendingfullscreen == 1);
    pendingfullscreen = -1;
    // The switch is applied: the next frame has nothing to re-apply.
    lastfullscreen = gl_fullscreen ? 1 : 0;
  }
}

void GL_CheckFullScreenSetting() {
  const int32_t now = gl_fullscreen ? 1 : 0;
  if (now == lastfullscreen) return;
  V_RequestFullScreenToggle();
  lastfullscreen = now;
}

void GL_ResetVideoState() {
  GL_CloseWindow();
  gl_started = false;
  sizepending = togglepending = false;
  pendingfullscreen = -1;
  pendingwidth = pendingheight = 0;
  lastfullscreen = -1;
  GL_ScreenUsers = {};
  GL_DisplayBackend = GL_SDLDisplayBackend();
  glx_ResetInitState();
  // The window's context took its textures along.
  gl_shownframetexture = 0;
}
