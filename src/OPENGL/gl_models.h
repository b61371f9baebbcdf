// The model family of the OpenGL build: TBaseModel is the root of the model
// classes (MD2, script-built and command-list, library-drawn); TModel holds
// one of them, chosen by the file's extension, and forwards the draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBaseModel {
 public:
  virtual ~TBaseModel() = default;
  // Factor 0 draws frame, 1 draws nextframe.
  virtual void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) = 0;
  virtual void DrawFrame(int32_t frame) = 0;
};

enum : uint8_t { MODEL_MD2, MODEL_SCRIPT, MODEL_COMMANDS, MODEL_DLL, MODEL_NONE };

class TModel {
 public:
  // Offsets in map units, scales as factors; mergelist may be nil.
  TModel(const std::string& filename, const std::string& procname, float xoffset, float yoffset, float zoffset,
         float xscale, float yscale, float zscale, const std::vector<std::string>* mergelist);
  // A model object made elsewhere (tests).
  TModel(std::unique_ptr<TBaseModel> object, uint8_t kind);

  // Draws, then returns lastframe: the nearer of the two frames by factor.
  int32_t DrawInterpolated(int32_t frame, int32_t nextframe, float factor);
  void DrawFrame(int32_t frame);

  std::unique_ptr<TBaseModel> model;  // nil: the file could not be used
  uint8_t modelkind = MODEL_NONE;
  int32_t lastframe = 0;
};
