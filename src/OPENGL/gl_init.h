// The renderer's own start-up once the context is current: the driver
// reported, the optional features decided, the default state every later
// drawing phase assumes, the light table, swap control; and the release of
// the renderer's objects per level and at shut-down.
#pragma once

#include <cstdint>
#include <string_view>

class TDStringList;

extern int32_t gl_max3dtexsize;
// The driver can carry the 3D-texture lightmap.
extern bool glx_LightmapCapable;
// gl_screensync as last applied to the swap interval, and whether that worked.
extern bool glx_LastScreenSync;
extern bool glx_VSyncApplied;
// The missing swap control has been reported.
extern bool glx_VSyncWarned;

// Once, from the video start-up, with the context current.
void glx_Init(int32_t width, int32_t height);
// The features an upper-cased extension list (one name an entry) carries.
// Multitexturing is core from OpenGL 1.3 and 3D textures from 1.2: a version
// text saying so counts as the name listed.
void glx_InitExtensions(const TDStringList& extensions, std::string_view version);
// The lightmap needs 3D textures of 256 texels a side.
void glx_CheckLightmapTextureSize();
// Mode 0: swaps wait for the display (interval 1); mode 1: they do not
// (interval 0). False without swap control, reported once per run.
bool glx_VSync(int32_t mode);
// Before a new level loads: the old level's flat lists and textures.
void glx_CleanLevelMemory();
// The renderer's sub-systems released, while the context exists.
void R_ShutDownOpenGL();

// The driver's swap interval (SDL's unless a test put its own); set returns
// 0 on success.
struct TGLSwapControl {
  int (*getinterval)();
  int (*setinterval)(int interval);
};
extern const TGLSwapControl* glx_SwapControl;

// The sub-systems start-up, level clean-up and shut-down reach, in one table
// so that tests can watch the order. Each entry starts as the function named
// beside it.
struct TGLRendererCalls {
  int32_t (*gettexturefiltermode)();          // glx_GetTextureFilterMode
  void (*settexturefilter)(int32_t mode);     // glx_SetTextureFilter
  void (*buildskydome)(float radius);         // glx_BuildSkyDome
  void (*parcedynamiclights)();               // SC_ParceDynamicLights
  void (*initshadows)();                      // glx_InitShadows
  void (*parsemodeldefinitions)();            // SC_ParseModelDefinitions
  void (*initvoxels)();                       // glx_InitVoxels
  void (*initlightmap)();                     // glx_InitLightmap
  void (*automaplistinit)();                  // glx_AutomapListInit
  void (*deletelist)(int32_t list);           // glDeleteLists of one list
  void (*cleanwalltextures)();                // glx_CleanWallTextures
  void (*cleanlumptextures)();                // glx_CleanLumpTextures
  void (*releasemodeltextures)();             // SC_ReleaseModelTextures
  void (*freeskydome)();                      // glx_FreeSkyDome
  void (*dynamiclightsdone)();                // GL_DynamicLightsDone
  void (*shutdownshadows)();                  // glx_ShutDownShadows
  void (*shutdownmodeldefinitions)();         // SC_ShutDownModelDefinitions
  void (*shutdownvoxels)();                   // glx_ShutDownVoxels
  void (*shutdownlightmap)();                 // glx_ShutDownLightmap
  void (*clipperfree)();                      // glx_ClipperFree
  void (*automaplistfree)();                  // glx_AutomapListFree
};
extern TGLRendererCalls glx_RendererCalls;

// Tests only: the flags, the swap control and the calls as at start.
void glx_ResetInitState();
