/*
 * Prepares a loaded level for OpenGL drawing and plugs that work, with the matching clean-up, into
 * the shared level set-up through two hooks. The sky is settled before precaching, since the sky
 * is among the textures uploaded there.
 */
#include "OPENGL/gl_preprocess.h"

#include <GL/gl.h>

#include "OPENGL/gl_init.h"
#include "OPENGL/gl_precache.h"
#include "OPENGL/gl_sectorloops.h"
#include "world/g_flowstate.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_setup.h"

namespace {

// The first sector whose sky comes from a line's front upper texture.
void SkyFromTransferLine() {
  for (int32_t i = 0; i < NumSectors; i++) {
    const uint32_t sky = static_cast<uint32_t>(Sectors[i].skyline);
    if (!(sky & 0x80000000u)) continue;
    const uint32_t line = sky & 0x7FFFFFFFu;
    if (line >= static_cast<uint32_t>(NumLines)) continue;
    const int32_t side = Lines[line].sidenum[0];
    if (side < 0 || side >= NumSides) continue;
    skytexture = Sides[side].TopTexture;
    return;
  }
}

void CleanLevel() {
  glx_CleanLevelMemory();
  // Its records go with the level memory that is freed next.
  glx_SectorLoops = nullptr;
}

}  // namespace

void glx_PreprocessLevel() {
  SkyFromTransferLine();
  if (precache || extraresourcefiles) glx_PrecacheLevelTextures();
  glx_PreprocessSectors();
  glx_BuildGLSegs();
  // OpenGL keeps these addresses and not the data, so they are set after the sector step has run.
  glTexCoordPointer(2, GL_FLOAT, 0, glx_FlatTexCoords);
  glVertexPointer(3, GL_FLOAT, 0, glx_FlatVertexes);
}

void GL_InstallLevelSetup(bool on) {
  P_LevelSetupHooks.CleanLevelMemory = on ? CleanLevel : nullptr;
  P_LevelSetupHooks.PreprocessLevel = on ? glx_PreprocessLevel : nullptr;
}
