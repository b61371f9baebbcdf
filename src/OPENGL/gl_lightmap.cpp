/*
 * Keeps the 3D light texture up to date and applies it through texture unit 1.
 * glx_ActivateLightmap sets up the unit, has glx_BuildLightmap refresh the texture and then pushes
 * a texture matrix holding the grid's origin; glx_DeactivateLightmap must follow to pop it. A
 * build wipes the boxes the last one touched, splats the current instances and uploads one box
 * around them. All of this works on glx_Lightmap, and uploads go to whatever 3D texture is bound
 * on the active unit.
 */
#include "OPENGL/gl_lightmap.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "Base/c_cmds.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_lightmapexport.h"
#include "OPENGL/gl_lightmapgrid.h"
#include "OPENGL/gl_procs.h"
#include "OPENGL/gl_scene.h"
#include "world/p_ticker.h"

namespace {

// The grid's extent in OpenGL units along x, y, z.
constexpr float SPAN_X = LIGHTMAP_X / LIGHTMAP_CELLSIZE;
constexpr float SPAN_Y = LIGHTMAP_Y / LIGHTMAP_CELLSIZE;
constexpr float SPAN_Z = LIGHTMAP_Z / LIGHTMAP_CELLSIZE;

// Expects the box's texels packed from the start of the buffer, x running fastest. At four bytes a
// texel the rows meet the unpack alignment of 4 without padding.
void Upload(const GLLightmapBox& box) {
  GLProcs.glTexSubImage3D(GL_TEXTURE_3D, 0, box.x1, box.y1, box.z1, box.width, box.height, box.depth, GL_RGBA,
                          GL_UNSIGNED_BYTE, glx_Lightmap.texels.get());
}

// Scales one world axis into texture space: with a span of 32, x = 16 gives 0.5 before the texture
// matrix shifts it.
void EyePlane(GLenum coord, GLenum gen, const GLfloat plane[4]) {
  glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  glTexGenfv(coord, GL_EYE_PLANE, plane);
  glEnable(gen);
}

}  // namespace

// Reserves the texture name and the memory; the texture's storage is made by the first build.
void glx_InitLightmap() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glx_Lightmap.texture = name;
  glx_AllocateLightmap(glx_Lightmap);
  // Once a run: the renderer may start again with a new context.
  if (!C_CmdExists("vox_exportlightmap")) C_AddCmd("vox_exportlightmap", glx_CmdExportLightmap);
}

void glx_ShutDownLightmap() {
  glx_FreeLightmap(glx_Lightmap);
  const GLuint name = glx_Lightmap.texture;
  if (name) glDeleteTextures(1, &name);
  // Zeroed so that a second shut-down does not delete a name that may since belong to another
  // texture.
  glx_Lightmap.texture = 0;
}

void glx_BuildLightmap() {
  GLLightmap& map = glx_Lightmap;
  if (!map.grid) return;
  // More frames within a tic reuse the texture with its old origin, even if the camera has moved.
  // The created test forces the first build even if lastbuild happens to equal leveltime.
  if (map.created && leveltime == map.lastbuild) return;
  map.lastbuild = leveltime;
  glx_MoveLightmapOrigin(map, glx_CameraRecord);
  // Moving the origin first does no harm to the clearing below, since dirty boxes are cell indices
  // and not world positions.
  glx_ResetLightmapTexels(map);
  if (map.created) {
    for (const GLLightmapBox& box : map.dirty) glx_ZeroLightmapBox(map, box);
    // The buffer holds neutral texels at this point, so uploading the union wipes the old lights
    // from the texture.
    if (const auto all = glx_LightmapUnion(map.dirty)) Upload(*all);
  } else {
    // The first upload sends the whole neutral buffer and defines the storage that later partial
    // uploads need.
    GLProcs.glTexImage3D(GL_TEXTURE_3D, 0, 3, LIGHTMAP_X, LIGHTMAP_Y, LIGHTMAP_Z, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         map.texels.get());
    map.created = true;
  }
  map.bytestoclear = 0;
  map.dirty.clear();
  glx_SplatLightInstances(map, gl_lightinstances.data(), gl_lightinstancecount);
  // With no light or shadow in the grid there is no box, and the texture stays neutral.
  if (const auto all = glx_LightmapUnion(map.dirty)) {
    glx_StageLightmapBox(map, *all);
    Upload(*all);
    // The next frame clears the union's texels back.
    map.bytestoclear = std::max(map.bytestoclear, size_t(all->width) * all->height * all->depth * 4);
  }
}

void glx_ActivateLightmap() {
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  // Bound before its parameters are set, so that they are the lightmap's.
  if (!glx_Lightmap.created) {
    GLProcs.glBindTexture(GL_TEXTURE_3D, glx_Lightmap.texture);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glEnable(GL_TEXTURE_3D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
  glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Clamping keeps surfaces beyond the grid from showing its lights again every 32 units.
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const GLfloat splane[4] = {1 / SPAN_X, 0, 0, 0}, tplane[4] = {0, 1 / SPAN_Y, 0, 0}, rplane[4] = {0, 0, 1 / SPAN_Z, 0};
  EyePlane(GL_S, GL_TEXTURE_GEN_S, splane);
  EyePlane(GL_T, GL_TEXTURE_GEN_T, tplane);
  EyePlane(GL_R, GL_TEXTURE_GEN_R, rplane);
  // Needs unit 1 active with the lightmap bound, and must come before the translation, because it
  // may move the origin.
  glx_BuildLightmap();
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  // Brings the origin to texture coordinate 0: with ox = -16 and a span of 32 the shift is +0.5,
  // so world x = 0 lands in the middle.
  glTranslatef(-glx_Lightmap.ox / SPAN_X, -glx_Lightmap.oy / SPAN_Y, -glx_Lightmap.oz / SPAN_Z);
  glMatrixMode(GL_MODELVIEW);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  glEnable(GL_TEXTURE_2D);
}

void glx_DeactivateLightmap() {
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_TEXTURE_3D);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
  glEnable(GL_TEXTURE_2D);
}

// The matrix, planes and combine mode stay set, so this belongs between activation and
// deactivation and leaves nothing to rebuild.
void glx_SuspendLightmap() {
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  glDisable(GL_TEXTURE_3D);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
}

void glx_ResumeLightmap() {
  GLProcs.glActiveTextureARB(GL_TEXTURE1_ARB);
  glEnable(GL_TEXTURE_3D);
  GLProcs.glActiveTextureARB(GL_TEXTURE0_ARB);
}
