#include "OPENGL/r_glmain.h"

#include <array>

#include "OPENGL/gl_init.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/core/r_steps.h"

namespace {

constexpr std::array<TRendererStep, 1> startupsteps = {{
    {"R_InitPrecalc", R_InitPrecalc},
}};

constexpr std::array<TRendererStep, 2> shutdownsteps = {{
    {"R_ShutDownPrecalc", R_ShutDownPrecalc},
    {"R_ShutDownOpenGL", R_ShutDownOpenGL},
}};

}  // namespace

void GL_InitRenderer() { R_RunStartUpSteps(startupsteps); }

void GL_ShutDownRenderer() { R_RunShutDownSteps(shutdownsteps); }
