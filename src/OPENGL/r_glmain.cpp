/*
 * Runs the renderer's start-up and shut-down from two fixed tables of named steps. GL_InitRenderer
 * installs the level precache hook after its steps have run, and GL_ShutDownRenderer removes it
 * before its own steps free the data.
 */
#include "OPENGL/r_glmain.h"

#include <array>

#include "OPENGL/gl_init.h"
#include "OPENGL/gl_planes.h"
#include "render_soft/core/r_colormaptint.h"
#include "render_soft/core/r_customcolormaps.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_ripple.h"
#include "render_soft/core/r_steps.h"
#include "render_soft/core/r_translations.h"
#include "world/p_setup.h"

namespace {

// The count in the type must follow the rows, here and in the shut-down table: after removing a
// row without lowering it, the last entry would hold null pointers.
constexpr std::array<TRendererStep, 7> startupsteps = {{
    {"R_InitData", R_InitData},
    {"R_InitCustomColormaps", R_InitCustomColormaps},
    {"R_ColormapTint", R_InitColormapTints},
    {"R_InitRippleEffects", R_InitRippleEffects},
    {"R_InitPlanes", R_InitPlanes},
    {"R_InitTranslationsTables", R_InitTranslationsTables},
    {"R_InitPrecalc", R_InitPrecalc},
}};

constexpr std::array<TRendererStep, 4> shutdownsteps = {{
    {"R_ShutDownPrecalc", R_ShutDownPrecalc},
    {"R_ShutDownCustomColormaps", R_ShutDownCustomColormaps},
    {"R_FreeMemory", R_FreeMemory},
    {"R_ShutDownOpenGL", R_ShutDownOpenGL},
}};

}  // namespace

void GL_InitRenderer() {
  R_RunStartUpSteps(startupsteps);
  P_LevelSetupHooks.PrecacheLevel = R_PrecacheLevelLumps;
}

void GL_ShutDownRenderer() {
  P_LevelSetupHooks.PrecacheLevel = nullptr;
  R_RunShutDownSteps(shutdownsteps);
}
