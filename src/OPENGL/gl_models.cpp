/*
 * Chooses the model class by file extension, owns the object and passes draws on to it. Both draw
 * calls also record a frame number in lastframe, even when there is no model object to draw.
 */
#include "OPENGL/gl_models.h"

#include <cmath>
#include <cstdint>

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "OPENGL/gl_dllmodel.h"
#include "OPENGL/gl_md2model.h"
#include "OPENGL/gl_qzmodel.h"

TModel::TModel(const std::string& filename, const std::string& procname, float xoffset, float yoffset, float zoffset,
               float xscale, float yscale, float zscale, const std::vector<std::string>* mergelist) {
  // Upper-casing lets "imp.md2" and "IMP.MD2" choose the same class. A .DMX file shares TQZModel
  // with the scripts and differs here only in modelkind.
  const std::string ext = UpperCaseAscii(ExtractExt(filename));
  if (ext == ".MD2") {
    model = std::make_unique<TMD2Model>(filename, xoffset, yoffset, zoffset, xscale, yscale, zscale, mergelist);
    modelkind = MODEL_MD2;
  } else if (ext == ".QZMODEL" || ext == ".TXT" || ext == ".DMX") {
    model = std::make_unique<TQZModel>(filename, xoffset, yoffset, zoffset, xscale, yscale, zscale, mergelist);
    modelkind = ext == ".DMX" ? MODEL_COMMANDS : MODEL_SCRIPT;
  } else if (ext == ".DLL") {
    model = std::make_unique<TDLLModel>(filename, xoffset, yoffset, zoffset, xscale, yscale, zscale, mergelist,
                                        procname);
    modelkind = MODEL_DLL;
  } else {
    I_Error("TModel.Create(): Invalid model type \"%s\"", ext);
  }
}

TModel::TModel(std::unique_ptr<TBaseModel> object, uint8_t kind) : model(std::move(object)), modelkind(kind) {}

namespace {

// Halves to even; frames near the ends of the range (or a factor that is no
// number) must not overflow the conversion.
int32_t NearerFrame(int32_t frame, int32_t nextframe, float factor) {
  // With the default rounding mode, frames 10 and 11 at factor 0.5 give 10.5 and so 10, while 11
  // and 12 give 11.5 and so 12.
  const float blended =
      std::nearbyint((1.0f - factor) * static_cast<float>(frame) + factor * static_cast<float>(nextframe));
  if (std::isnan(blended)) return frame;
  // The limit is 2^31, one above INT32_MAX, because a float cannot hold INT32_MAX exactly. Hence
  // the test is >= and not >.
  if (blended >= 2147483648.0f) return INT32_MAX;
  if (blended <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(blended);
}

}  // namespace

int32_t TModel::DrawInterpolated(int32_t frame, int32_t nextframe, float factor) {
  if (model) model->DrawInterpolated(frame, nextframe, factor);
  lastframe = NearerFrame(frame, nextframe, factor);
  return lastframe;
}

void TModel::DrawFrame(int32_t frame) {
  if (model) model->DrawFrame(frame);
  lastframe = frame;
}
