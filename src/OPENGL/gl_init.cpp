/*
 * Brings the renderer up in a current OpenGL context and takes it down again. glx_Init reports the
 * driver, settles the optional features, reads the size limits, sets the fixed state and then
 * starts the sub-systems. That order matters, because the lightmap size check narrows a flag that
 * the extension check has set. Start-up, level clean-up and shut-down reach the other sub-systems
 * mainly through glx_RendererCalls, so replacing an entry redirects them. Swap control goes
 * through glx_SwapControl, and after one refusal the driver is left alone until
 * glx_ResetInitState.
 */
#include "OPENGL/gl_init.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "OPENGL/gl_automap.h"
#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_dynlights.h"
#include "OPENGL/gl_lightmap.h"
#include "OPENGL/gl_lights.h"
#include "OPENGL/gl_modeldefs.h"
#include "OPENGL/gl_sectorloops.h"
#include "OPENGL/gl_shadows.h"
#include "OPENGL/gl_sky.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_voxels.h"
#include "OPENGL/i_glvideo.h"
#include "world/p_level.h"

int32_t gl_max3dtexsize = 0;
bool glx_LightmapCapable = true;
bool glx_LastScreenSync = false;
bool glx_VSyncApplied = false;
bool glx_VSyncWarned = false;

namespace {

constexpr float SKYDOMERADIUS = 100000.0f;
// The smallest GL_MAX_3D_TEXTURE_SIZE that keeps the lightmap: a driver reporting 256 passes, one
// reporting 128 does not.
constexpr int32_t LIGHTMAPSIZE = 256;

// Plain functions give the table its exact pointer type, whatever calling convention SDL declares
// for its own.
int SDLGetInterval() { return SDL_GL_GetSwapInterval(); }
int SDLSetInterval(int interval) { return SDL_GL_SetSwapInterval(interval); }
constexpr TGLSwapControl SDLSWAPCONTROL = {SDLGetInterval, SDLSetInterval};

// Cleared by the first refused interval: the driver has no swap control.
bool swapcontrol = true;

// Level records keep list names as signed numbers, while OpenGL wants an unsigned name and a
// count.
void DeleteList(int32_t list) { glDeleteLists(GLuint(list), 1); }

// Filled by position, so the order must match the fields of TGLRendererCalls. Many entries share
// the type void (*)(), so two swapped ones would compile and run the wrong sub-system.
constexpr TGLRendererCalls DEFAULTCALLS = {
    glx_GetTextureFilterMode, glx_SetTextureFilter,     glx_BuildSkyDome,     SC_ParceDynamicLights,
    glx_InitShadows,          SC_ParseModelDefinitions, glx_InitVoxels,       glx_InitLightmap,
    glx_AutomapListInit,      DeleteList,               glx_CleanWallTextures, glx_CleanLumpTextures,
    SC_ReleaseModelTextures,  glx_FreeSkyDome,          GL_DynamicLightsDone, glx_ShutDownShadows,
    SC_ShutDownModelDefinitions, glx_ShutDownVoxels,    glx_ShutDownLightmap, glx_ClipperFree,
    glx_AutomapListFree,
};

// glGetString gives null on an error or without a context. A std::string must not be built from
// null, so that becomes an empty text.
std::string GLText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

// Compares whole entries, since a substring search would accept a longer extension name that
// merely contains this one. Names must be passed in upper case, as ReadExtensions stores them.
bool Lists(const TDStringList& extensions, std::string_view name) {
  for (int32_t i = 0; i < extensions.GetCount(); i++)
    if (extensions[i] == name) return true;
  return false;
}

// Reads the leading "major.minor" and ignores what follows: "2.0.1" gives 2 and 0, which passes
// for 1.3 because the major number decides first. A text that does not start with two such numbers
// counts as too old.
bool VersionAtLeast(std::string_view version, int major, int minor) {
  int hasmajor = 0, hasminor = 0;
  // The copy supplies the terminating zero that sscanf needs and a string_view does not promise.
  if (std::sscanf(std::string(version).c_str(), "%d.%d", &hasmajor, &hasminor) != 2) return false;
  return hasmajor > major || (hasmajor == major && hasminor >= minor);
}

// Besides warning, this switches the gl_uselightmaps setting itself off.
void LightmapNeeds(std::string_view name) {
  I_Warning("glx_InitExtensions(): %s extension not supported, lightmap will be disabled\r\n", name);
  gl_uselightmaps = false;
}

// The list upper-cased, one name an entry; with -devparm each is shown.
void ReadExtensions(TDStringList& list) {
  std::string text = GLText(GL_EXTENSIONS);
  // The driver returns one blank-separated string; line breaks let SetText split it into entries.
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : text) c = c == ' ' ? '\n' : char(std::toupper(static_cast<unsigned char>(c)));
  list.SetText(text.c_str());
  if (!devparm) return;
  for (int32_t i = 0; i < list.GetCount(); i++) ConsolePrintf("  %s\r\n", list[i]);
}

int32_t ReadInteger(GLenum name) {
  // A query the driver does not know leaves the variable untouched, so the result is then 0 and a
  // size check against it fails.
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Code that changes this state for a while puts these values back by hand, as glx_DrawLightBoost
// does with blending and the alpha test. A change here has to be made there too.
void SetDefaultState() {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glShadeModel(GL_FLAT);
  glEnable(GL_TEXTURE_2D);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_ALPHA_TEST);
  // Fragments with alpha below 0.5 are dropped before they reach the colour or depth buffer.
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glDisable(GL_CULL_FACE);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // This plane makes q the z coordinate. OpenGL takes an eye plane through the inverse of the
  // model-view matrix current at the call.
  const GLfloat qplane[4] = {0, 0, 1, 0};
  glTexGenfv(GL_Q, GL_EYE_PLANE, qplane);
  glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  glTexGenf(GL_Q, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  // With GL_EXP the density alone shapes the fog; start and end count under GL_LINEAR.
  glFogi(GL_FOG_MODE, GL_EXP);
  const GLfloat fogcolour[4] = {0, 0, 0, 0};
  glFogfv(GL_FOG_COLOR, fogcolour);
  // The setting is in thousandths: 50 gives a density of 0.05.
  glFogf(GL_FOG_DENSITY, fog_density / 1000.0f);
  glHint(GL_FOG_HINT, GL_NICEST);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
}

// Clearing swapcontrol stops later attempts, and the separate warned flag keeps the message to
// one. The false result lets glx_VSync return this call directly.
bool SwapControlMissing() {
  swapcontrol = false;
  if (!glx_VSyncWarned) I_Warning("glx_VSync(): wglSwapIntervalEXT() not assigned\r\n");
  glx_VSyncWarned = true;
  return false;
}

}  // namespace

const TGLSwapControl* glx_SwapControl = &SDLSWAPCONTROL;
// A changeable copy of the defaults; glx_ResetInitState copies them back.
TGLRendererCalls glx_RendererCalls = DEFAULTCALLS;

void glx_Init(int32_t width, int32_t height) {
  ConsolePrintf("GL_VENDOR: %s\r\n", GLText(GL_VENDOR));
  ConsolePrintf("GL_RENDERER: %s\r\n", GLText(GL_RENDERER));
  const std::string version = GLText(GL_VERSION);
  ConsolePrintf("GL_VERSION: %s\r\n", version);
  if (devparm) ConsolePrint("GL_EXTENSIONS:\r\n");
  {
    TDStringList extensions;
    ReadExtensions(extensions);
    glx_InitExtensions(extensions, version);
  }
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  gl_maxtexsize = ReadInteger(GL_MAX_TEXTURE_SIZE);
  ConsolePrintf("GL_MAX_TEXTURE_SIZE=%d\r\n", gl_maxtexsize);
  gl_max3dtexsize = ReadInteger(GL_MAX_3D_TEXTURE_SIZE);
  ConsolePrintf("GL_MAX_3D_TEXTURE_SIZE=%d\r\n", gl_max3dtexsize);
  // Must follow both the extension check and the 3D size query, since it combines their results.
  glx_CheckLightmapTextureSize();
  SetDefaultState();
  TGLRendererCalls& calls = glx_RendererCalls;
  calls.settexturefilter(calls.gettexturefiltermode());
  gl_texture_format = GL_RGBA;
  ConsolePrint("Using default texture format.\r\n");
  // The mode is inverted twice: gl_screensync on gives mode 0, which glx_VSync turns into interval
  // 1.
  glx_VSync(gl_screensync ? 0 : 1);
  glx_LastScreenSync = gl_screensync;
  glx_InitGamma();
  // The sub-systems start after the limits and the default state are in place, with the lightmap
  // after the voxels.
  calls.buildskydome(SKYDOMERADIUS);
  calls.parcedynamiclights();
  calls.initshadows();
  calls.parsemodeldefinitions();
  calls.initvoxels();
  calls.initlightmap();
}

void glx_InitExtensions(const TDStringList& extensions, std::string_view version) {
  gl_texture_filter_anisotropic = Lists(extensions, "GL_EXT_TEXTURE_FILTER_ANISOTROPIC");
  if (gl_texture_filter_anisotropic) ConsolePrint("enabled anisotropic texture filtering\r\n");
  glx_LightmapCapable = Lists(extensions, "GL_ARB_MULTITEXTURE") || VersionAtLeast(version, 1, 3);
  // Tested one after the other, so at most one warning appears. Version "1.2.1" with neither name
  // listed fails at multitexturing and the 3D texture test is not reached.
  if (!glx_LightmapCapable) {
    LightmapNeeds("GL_ARB_MULTITEXTURE");
  } else {
    glx_LightmapCapable = Lists(extensions, "GL_EXT_TEXTURE3D") || VersionAtLeast(version, 1, 2);
    if (!glx_LightmapCapable) LightmapNeeds("GL_EXT_TEXTURE3D");
  }
  glx_RendererCalls.automaplistinit();
}

void glx_CheckLightmapTextureSize() {
  // Can turn the flag off but not on, so an earlier refusal stands whatever the size.
  if (glx_LightmapCapable) glx_LightmapCapable = gl_max3dtexsize >= LIGHTMAPSIZE;
}

bool glx_VSync(int32_t mode) {
  if (!swapcontrol) return SwapControlMissing();
  const int wanted = mode == 0 ? 1 : 0;
  // An interval that already fits counts as success without a call to the driver.
  if (glx_SwapControl->getinterval() == wanted) return true;
  // A driver may take the call and keep its interval all the same.
  if (glx_SwapControl->setinterval(wanted) != 0 || glx_SwapControl->getinterval() != wanted)
    return SwapControlMissing();
  return true;
}

void glx_CleanLevelMemory() {
  TGLRendererCalls& calls = glx_RendererCalls;
  // The pointer is null while no level's loops exist; the textures are still cleaned then.
  if (glx_SectorLoops)
    for (int32_t i = 0; i < NumSectors; i++) {
      // 0 is no valid list name and -1 is skipped as well; cast to unsigned it would name list
      // 4294967295. The numbers stay in the records, so the loops must be rebuilt before they are
      // used again.
      const int32_t list = glx_SectorLoops[i].displaylist;
      if (list != 0 && list != -1) calls.deletelist(list);
    }
  calls.cleanwalltextures();
  calls.cleanlumptextures();
  calls.releasemodeltextures();
}

void R_ShutDownOpenGL() {
  // Without a started renderer there is nothing to release. The flag is read here and not cleared.
  if (!gl_started) return;
  TGLRendererCalls& calls = glx_RendererCalls;
  calls.freeskydome();
  calls.dynamiclightsdone();
  calls.shutdownshadows();
  calls.shutdownmodeldefinitions();
  calls.shutdownvoxels();
  calls.shutdownlightmap();
  calls.clipperfree();
  calls.automaplistfree();
}

// Resets variables and tables and releases no OpenGL objects, so it does not replace
// R_ShutDownOpenGL.
void glx_ResetInitState() {
  gl_max3dtexsize = 0;
  glx_LightmapCapable = true;
  glx_LastScreenSync = false;
  glx_VSyncApplied = false;
  glx_VSyncWarned = false;
  swapcontrol = true;
  glx_SwapControl = &SDLSWAPCONTROL;
  glx_RendererCalls = DEFAULTCALLS;
}
