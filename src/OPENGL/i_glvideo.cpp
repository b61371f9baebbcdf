// Start-up and shut-down of the OpenGL build's window and context.
#include "OPENGL/i_glvideo.h"

#include <string>

#include "Base/c_print.h"
#include "Base/i_displaymodes.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_mem.h"
#include "OPENGL/gl_halo.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_screentexture.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/gl_init.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/i_glwindow.h"
#include "OPENGL/v_canvas.h"

// Brings up the window, the GL context and the canvas block in a fixed order and takes them down
// again. GL_InitGraphics binds the GL entry points once a context is current, then builds the
// state and textures that need them. A fatal failure goes through Fail, which does not return.
// I_ShutDownGraphics deletes the textures while the context still exists and releases the canvas
// block after it.
std::string gl_windowtitle;
bool gl_started = false;
bool gl_hudfilter = false;
uint8_t* gl_canvas = nullptr;

namespace {

constexpr int64_t CANVASBLOCKSIZE = 0xC28000;
constexpr int64_t CANVASALIGNMENT = 65536;

void* canvasraw = nullptr;
int64_t canvasallocated = 0;

// Fullscreen and the context are given up first, since nothing after I_Error runs.
[[noreturn]] void Fail(const char* message) {
  glKillWnd();
  I_Error(message);
}

// MemRelease later takes canvasraw and the size kept here, not the aligned gl_canvas.
void AllocateCanvas() {
  canvasallocated = CANVASBLOCKSIZE;
  gl_canvas = static_cast<uint8_t*>(MemAllocAligned(canvasallocated, CANVASALIGNMENT, canvasraw));
  Canvas32 = reinterpret_cast<uint32_t*>(gl_canvas);
}

// Zero stands for no texture, and zeroing the name afterwards makes a second call do nothing.
void DeleteTexture(uint32_t& texture) {
  if (texture == 0) return;
  const GLuint name = texture;
  glDeleteTextures(1, &name);
  texture = 0;
}

}  // namespace

void GL_InitGraphics() {
  ConsolePrint("GL_InitGraphics: Initializing OpenGL.\r\n");
  I_EnumDisplayModes();
  if (!GL_StartVideo()) Fail("GL_InitGraphics(): Unable to create window!");
  // glKillWnd releases the context only when this is set, so it has to be set before GL_OpenWindow
  // can create one.
  gl_started = true;
  if (gl_fullscreen && !GL_DisplayBackend->hasmode(gl_screenwidth, gl_screenheight)) {
    I_Warning("GL_InitGraphics(): Unable to switch to fullscreen!\r\n");
    // Cleared before the window opens, so that GL_ResetDisplay and glKillWnd both see a windowed
    // setting.
    gl_fullscreen = false;
  }
  switch (GL_OpenWindow(gl_windowtitle, gl_screenwidth, gl_screenheight)) {
    case TGLOpenResult::ok: break;
    case TGLOpenResult::nowindow: Fail("GL_InitGraphics(): Unable to create window!");
    case TGLOpenResult::nopixelformat: Fail("GL_InitGraphics(): Unable to set the pixel format");
    case TGLOpenResult::nocontext: Fail("GL_InitGraphics(): Unable to create an OpenGL rendering context");
    case TGLOpenResult::notcurrent: Fail("GL_InitGraphics(): Unable to activate OpenGL rendering context");
  }
  GL_BindEntryPoints();
  GL_ShowWindow();
  GL_SetProjection();
  GL_SetDefaultState();
  glx_Init(gl_screenwidth, gl_screenheight);
  AllocateCanvas();
  GL_CreateScreenTexture();
  gl_hudfilter = gl_linear_hud;
  GL_ResetDisplay();
}

void glKillWnd() {
  if (gl_fullscreen) GL_DisplayBackend->setfullscreen(false);
  if (gl_started && !GL_ReleaseContext()) I_Warning("glKillWnd(): Release of DC and RC failed!\r\n");
}

void I_ShutDownGraphics() {
  DeleteTexture(gl_screentexture);
  DeleteTexture(gl_endscreentexture);
  DeleteTexture(gl_wipetexture);
  GL_FreeShownFrame();
  glx_ShutDownTextures();
  glx_ShutDownLightTexture();
  glKillWnd();
  I_ClearDisplayModes();
  MemRelease(canvasraw, canvasallocated);
  // The canvas writers test Canvas32 for null, so both pointers are cleared once the block is
  // gone.
  gl_canvas = nullptr;
  Canvas32 = nullptr;
}
