#include "OPENGL/gl_models.h"

#include <cmath>

// No model class reads files yet: every file gives a model without object.
TModel::TModel(const std::string&, const std::string&, float, float, float, float, float, float,
               const std::vector<std::string>*) {}

TModel::TModel(std::unique_ptr<TBaseModel> object, uint8_t kind) : model(std::move(object)), modelkind(kind) {}

int32_t TModel::DrawInterpolated(int32_t frame, int32_t nextframe, float factor) {
  if (model) model->DrawInterpolated(frame, nextframe, factor);
  lastframe = static_cast<int32_t>(std::nearbyint((1.0f - factor) * static_cast<float>(frame) +
                                                  factor * static_cast<float>(nextframe)));
  return lastframe;
}

void TModel::DrawFrame(int32_t frame) {
  if (model) model->DrawFrame(frame);
  lastframe = frame;
}
