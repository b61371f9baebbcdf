/*
 * Loads each library when the model is built and keeps its draw procedure in procs_ and the name
 * that loaded in libraries_. Drawing calls the procedures in load order inside one pushed
 * model-view matrix; the destructor unloads by name. With libraries disabled both lists stay empty
 * and drawing does nothing.
 */
#include "OPENGL/gl_dllmodel.h"

#include <GL/gl.h>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_paths.h"
#include "Base/platform/i_oslibrary.h"
#include "scripting/ps_dlls.h"

namespace {

// The shared-object form of a name written for the original platform.
std::string SharedObjectName(const std::string& name) {
  const std::string ext = ExtractExt(name);
  return name.substr(0, name.size() - ext.size()) + ".so";
}

// The name the registry holds the module under, empty when neither form loads.
std::string LoadLibraryNamed(const std::string& name, void*& module) {
  // The name that worked is returned because unloading goes by name, not by handle.
  for (const std::string& candidate : {SharedObjectName(name), name}) {
    module = PS_PAKLoadSharedObject(candidate);
    if (module) return candidate;
  }
  return {};
}

TModelDrawProc FindProc(void* module, const std::string& procname) {
  // For "spin" the tries are spin, _spin, draw and _draw; an empty name goes straight to draw.
  for (const std::string& base : {procname, std::string("draw")}) {
    if (base.empty()) continue;
    for (const std::string& name : {base, "_" + base})
      if (void* proc = I_OSLibraryProc(module, name)) return reinterpret_cast<TModelDrawProc>(proc);
  }
  return nullptr;
}

}  // namespace

bool TDLLModel::Enabled() { return M_FindParam("-modellibraries") != 0; }

TDLLModel::TDLLModel(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale,
                     float yscale, float zscale, const std::vector<std::string>* mergelist,
                     const std::string& procname)
    : procname_(procname),
      xoffset_(xoffset / 128),
      yoffset_(yoffset / 128),
      zoffset_(zoffset / 128),
      xscale_(xscale / 128),
      yscale_(yscale / 128),
      zscale_(zscale / 128) {
  ConsolePrintf("  Found external model %s\r\n", filename);
  if (!Enabled()) {
    I_Warning("TDLLModel.LoadFrom(): Model libraries are disabled, start with -modellibraries: %s\r\n", filename);
    return;
  }
  LoadFrom(filename);
  for (size_t i = 0; mergelist && i < mergelist->size(); i++) LoadFrom((*mergelist)[i]);
}

TDLLModel::~TDLLModel() {
  for (const std::string& name : libraries_) PS_PAKUnLoadDll(name);
}

void TDLLModel::LoadFrom(const std::string& name) {
  void* module = nullptr;
  const std::string loaded = LoadLibraryNamed(name, module);
  TModelDrawProc proc = module ? FindProc(module, procname_) : nullptr;
  // The module is not in libraries_ yet, so the destructor would not unload it; it is released
  // here before the error.
  if (!proc) {
    if (module) PS_PAKUnLoadDll(loaded);
    I_Error("TDLLModel.LoadFrom(): Can not load model %s", name);
  }
  procs_.push_back(proc);
  libraries_.push_back(loaded);
}

void TDLLModel::DrawInterpolated(int32_t frame, int32_t nextframe, float factor) {
  if (procs_.empty()) return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // OpenGL applies the later call to the vertices first, so offsets are scaled too: xoffset 128
  // and xscale 256 are kept as 1 and 2 and move the model by 2.
  glScalef(xscale_, yscale_, zscale_);
  glTranslatef(xoffset_, yoffset_, zoffset_);
  // A procedure that ends the loop does so by break, not return, so the matrix is still popped.
  for (TModelDrawProc proc : procs_)
    if (proc(frame, nextframe, factor) != 0) break;
  glPopMatrix();
}

void TDLLModel::DrawFrame(int32_t frame) { DrawInterpolated(frame, frame, 0.0f); }
