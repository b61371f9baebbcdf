/*
 * Turns a voxel definition into a model object that owns an OpenGL display list. The installed
 * loader creates a model through the constructor, which picks a reader by file extension and
 * stores the list it returns; destroying the model deletes that list.
 */
#include "OPENGL/gl_voxelmodel.h"

#include <GL/gl.h>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "OPENGL/gl_voxelreaders.h"
#include "render_soft/core/r_voxeldefs.h"

namespace {

int32_t ReadModel(const std::string& filename, float offset, float scale) {
  // Upper case lets the comparisons below accept an extension in any case.
  const std::string extension = UpperCaseAscii(ExtractExt(filename));
  if (extension == ".QZMESH") return glx_LoadQZMESH(filename, offset, scale);
  if (extension == ".QZVOX") return glx_LoadQZVOX(filename, offset, scale);
  if (extension == ".KVX" || extension.empty()) return glx_LoadKVX(filename, scale);
  if (extension == ".VOX") return glx_LoadVOX(filename, offset, scale);
  I_Error("TVoxelModel.Create(): Can not identify voxel type \"%s\"", filename);
  return -1;
}

TVoxelModel* CreateModel(const voxeldef_t& def) { return new TVoxelModel(def.name, def.floatoffset, def.floatscale); }

void DestroyModel(TVoxelModel* model) { delete model; }

}  // namespace

TVoxelModel::TVoxelModel(const std::string& filename, float offset, float scale) {
  ConsolePrintf("  Found external voxel %s\r\n", filename);
  lists.push_back(ReadModel(filename, offset, scale));
}

TVoxelModel::~TVoxelModel() {
  for (const int32_t list : lists)
    if (list != -1) glDeleteLists(static_cast<GLuint>(list), 1);
}

void glx_InstallVoxelModelLoader() {
  // Clears any hooks set earlier, so only the two below are filled in.
  VX_ModelLoader = {};
  VX_ModelLoader.CreateFromDefinition = CreateModel;
  VX_ModelLoader.Destroy = DestroyModel;
}
