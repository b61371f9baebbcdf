// Models built by running a model script once (".QZMODEL", ".TXT") or read
// from a recorded command list (".DMX"): their frames are replayed as
// recorded GL commands, one display list per frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OPENGL/gl_mdlloader.h"
#include "OPENGL/gl_models.h"

class TQZModel : public TBaseModel {
 public:
  // Each file (the merged ones too) is read by its own extension: a command
  // list (".DMX") or a model script.
  TQZModel(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale, float yscale,
           float zscale, const std::vector<std::string>* mergelist);
  ~TQZModel() override;
  TQZModel(const TQZModel&) = delete;
  TQZModel& operator=(const TQZModel&) = delete;

  // The recorded frames stepped through in frame-number order: no blending.
  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override;
  void DrawFrame(int32_t frame) override;
  // Adds the file's commands (a script) or replaces them (a command list).
  void LoadFrom(const std::string& name);
  void DrawFrameIndex(int32_t index);

  // The frame-list entry each draw uses, -1 for none.
  int32_t FrameIndexOf(int32_t frame);
  int32_t InterpolatedIndexOf(int32_t frame, int32_t nextframe, float factor);

  TQZModelLoader loader;
  int32_t framecount = 0;
  std::vector<uint32_t> displaylists;
  float xoffset, yoffset, zoffset, xscale, yscale, zscale;  // GL units: MODELDEF values / 128
};
