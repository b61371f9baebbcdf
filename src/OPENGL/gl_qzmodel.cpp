#include "OPENGL/gl_qzmodel.h"

// Neither scripts nor command lists are read yet: the model has no frames.
TQZModel::TQZModel(const std::string&, float, float, float, float, float, float, const std::vector<std::string>*,
                   bool) {}
void TQZModel::DrawInterpolated(int32_t, int32_t, float) {}
void TQZModel::DrawFrame(int32_t) {}
