// Models drawn by native code: a shared object out of the archives exports a
// draw procedure called on every draw with the frame, the next frame and the
// factor. Native code runs with the player's rights, so such models stay off
// unless the player starts with -modellibraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OPENGL/gl_models.h"

// Non-zero: the model is drawn and no further procedure is called.
using TModelDrawProc = uint8_t (*)(int32_t frame, int32_t nextframe, float factor);

class TDLLModel : public TBaseModel {
 public:
  // Offsets in map units, scales as factors; procname may be empty (then
  // "draw" is looked up). Each merge-list library adds its procedure.
  TDLLModel(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale, float yscale,
            float zscale, const std::vector<std::string>* mergelist, const std::string& procname);
  ~TDLLModel() override;
  TDLLModel(const TDLLModel&) = delete;
  TDLLModel& operator=(const TDLLModel&) = delete;

  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override;
  void DrawFrame(int32_t frame) override;

  // Whether libraries are allowed; read from the command line at the first
  // model library.
  static bool Enabled();
  const std::vector<TModelDrawProc>& Procs() const { return procs_; }

 private:
  void LoadFrom(const std::string& name);

  std::string procname_;
  std::vector<TModelDrawProc> procs_;
  std::vector<std::string> libraries_;  // the names loaded, each unloaded once
  float xoffset_, yoffset_, zoffset_;
  float xscale_, yscale_, zscale_;
};
