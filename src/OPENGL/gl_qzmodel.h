// Models built by running a model script once (".QZMODEL", ".TXT") or read
// from a recorded command list (".DMX"): their frames are replayed as
// recorded GL commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OPENGL/gl_models.h"

class TQZModel : public TBaseModel {
 public:
  // commandlist: the file is a command list, else a model script.
  TQZModel(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale, float yscale,
           float zscale, const std::vector<std::string>* mergelist, bool commandlist);
  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override;
  void DrawFrame(int32_t frame) override;
};
