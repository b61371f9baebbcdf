/*
 * Owns the colour texture and draws voxel models from their display lists. Start-up makes the
 * texture, installs the model loader and reads the definitions, with the scratch grid allocated
 * just around that reading; drawing then binds the texture and calls one list.
 */
#include "OPENGL/gl_voxels.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_textures.h"
#include "OPENGL/gl_voxelgrid.h"
#include "OPENGL/gl_voxelmodel.h"
#include "render_soft/core/r_voxeldefs.h"

GLuint vx_colortexture = 0;

namespace {

constexpr int32_t kColorTextureSide = 512;

void CreateVoxelColorTexture() {
  std::vector<uint8_t> texels(static_cast<size_t>(kColorTextureSide) * kColorTextureSide * 4);
  for (int32_t n = 0; n < kColorTextureSide * kColorTextureSide; n++) {
    // Undoes glx_VoxelColorTexel: 512 * 512 texels hold the 64 * 64 * 64 colours. Texel 67647 has
    // k = 63, j = 32, i = 16 and gets 254, 130, 66; the added 2 is near the middle of the four
    // values sharing a texel.
    const int32_t i = n / 4096, j = n / 64 % 64, k = n % 64;
    uint8_t* texel = &texels[static_cast<size_t>(n) * 4];
    texel[0] = static_cast<uint8_t>(4 * k + 2);
    texel[1] = static_cast<uint8_t>(4 * j + 2);
    texel[2] = static_cast<uint8_t>(4 * i + 2);
    texel[3] = 255;
  }
  glGenTextures(1, &vx_colortexture);
  GLProcs.glBindTexture(GL_TEXTURE_2D, vx_colortexture);
  glTexImage2D(GL_TEXTURE_2D, 0, gl_texture_format, kColorTextureSide, kColorTextureSide, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

void glx_InitVoxels() {
  CreateVoxelColorTexture();
  glx_InstallVoxelModelLoader();
  // The grid must exist before the definitions are parsed, as QZVOX, VOX and KVX files give no
  // mesh without it.
  VX_AllocateGrid();
  SC_ParseVoxelDefinitions();
  VX_ReleaseGrid();
}

void glx_ShutDownVoxels() {
  VX_ShutDownVoxelDefinitions();
  if (vx_colortexture) glDeleteTextures(1, &vx_colortexture);
  vx_colortexture = 0;
}

void glx_DrawVoxelModel(TVoxelModel* model, int32_t frame, uint32_t angle) {
  if (!model || frame < 0 || static_cast<size_t>(frame) >= model->lists.size()) return;
  const int32_t list = model->lists[static_cast<size_t>(frame)];
  if (list == -1) return;
  GLProcs.glBindTexture(GL_TEXTURE_2D, vx_colortexture);
  if (angle == 0) {
    glCallList(static_cast<GLuint>(list));
    return;
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The divisor is 2^32 / 360, so 0x40000000 turns the model by 90 degrees.
  glRotatef(static_cast<float>(angle / 11930464.708333), 0.0f, 1.0f, 0.0f);
  glCallList(static_cast<GLuint>(list));
  glPopMatrix();
}
