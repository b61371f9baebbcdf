/*
 * Loads an MD2 model, decodes it through MD2_ReadModel and draws its frames with OpenGL. The
 * constructor decodes the main file first, then builds each merge file as a temporary model and
 * appends its frames, so the main file's frame numbers stay valid. lists_ runs parallel to
 * data_.frames and holds 0 until DrawFrame compiles that frame. DrawInterpolated falls back on
 * those lists near either end of a step and sends blended vertices directly in between.
 */
#include "OPENGL/gl_md2model.h"

#include <GL/gl.h>

#include <memory>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"

namespace {

// By file name ranked by the game folders, else under MODELS.
bool ReadModelFile(const std::string& name, std::vector<uint8_t>& bytes) {
  const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
  auto stream = std::make_unique<TPakStream>(name, "", folders, 2);
  if (!stream->IsOpen()) stream = std::make_unique<TPakStream>(name, "MODELS", nullptr, 1);
  if (!stream->IsOpen()) return false;
  const int32_t size = stream->Size();
  if (size < 0) return false;
  bytes.resize(static_cast<size_t>(size));
  // A short read counts as failure, so a half-filled buffer does not reach the decoder.
  return stream->Read(bytes.data(), size) == size;
}

}  // namespace

TMD2Model::TMD2Model(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale,
                     float yscale, float zscale, const std::vector<std::string>* mergelist)
    : filename_(filename) {
  ConsolePrintf("  Found external model %s\r\n", filename);
  // An offset of 64 becomes 0.5 and a scale of 1 becomes 1/128. The reader adds the offset after
  // scaling, so the scale does not change it.
  const TMD2Placement placement{xoffset / 128, yoffset / 128, zoffset / 128,
                                xscale / 128,  yscale / 128,  zscale / 128};
  std::vector<uint8_t> bytes;
  if (!ReadModelFile(filename, bytes)) I_Error("TMD2Model.Create(): Can not find model %s!", filename);
  int32_t magic = 0;
  switch (MD2_ReadModel(bytes.data(), bytes.size(), placement, data_, magic)) {
    case TMD2ReadResult::BadMagic:
      I_Error("TMD2Model.Create(): Invalid MD2 model magic (%d)!", magic);
    case TMD2ReadResult::Damaged:
      I_Error("TMD2Model.Create(): Damaged model %s!", filename);
    case TMD2ReadResult::Ok:
      break;
  }
  lists_.assign(data_.frames.size(), 0);
  for (size_t i = 0; mergelist && i < mergelist->size(); i++) {
    const std::string& name = (*mergelist)[i];
    // Passing no merge list keeps merging one level deep. The temporary has compiled no display
    // lists, so its destructor deletes none.
    const TMD2Model other(name, xoffset, yoffset, zoffset, xscale, yscale, zscale, nullptr);
    if (!MergeFrames(&other))
      I_Error("TMD2Model.MergeFrames(): Can not merge model \"%s\" into model \"%s\"", name, filename_);
  }
}

TMD2Model::~TMD2Model() {
  for (uint32_t list : lists_)
    if (list != 0) glDeleteLists(list, 1);
}

// Added sequences are shifted by the frame count from before the insert: with 40 frames here, a
// range of 0..5 becomes 40..45. The texture coordinates stay this model's own, so both files need
// the same order of triangle corners for the skin to fit.
bool TMD2Model::MergeFrames(const TBaseModel* other) {
  const auto* md2 = dynamic_cast<const TMD2Model*>(other);
  if (!md2 || md2->data_.vertexcount != data_.vertexcount) return false;
  const int32_t n = FrameCount();
  for (const auto& [name, info] : md2->data_.sequences)
    data_.sequences.push_back({name, {info.first + n, info.last + n}});
  data_.frames.insert(data_.frames.end(), md2->data_.frames.begin(), md2->data_.frames.end());
  lists_.resize(data_.frames.size(), 0);
  return true;
}

const float* TMD2Model::FrameVertices(int32_t frame) const {
  return HasFrame(frame) ? data_.frames[static_cast<size_t>(frame)].data() : nullptr;
}

uint32_t TMD2Model::DisplayList(int32_t frame) const {
  return HasFrame(frame) ? lists_[static_cast<size_t>(frame)] : 0;
}

void TMD2Model::DrawFrame(int32_t frame) {
  if (!HasFrame(frame)) return;
  uint32_t& list = lists_[static_cast<size_t>(frame)];
  if (list != 0) {
    glCallList(list);
    return;
  }
  // The list is compiled and drawn in one pass. It keeps its own copy of the vertices, so a later
  // change to data_ would not show.
  list = glGenLists(1);
  glNewList(list, GL_COMPILE_AND_EXECUTE);
  const float* vertices = FrameVertices(frame);
  glBegin(GL_TRIANGLES);
  for (int32_t i = 0; i < data_.vertexcount; i++) {
    glTexCoord2f(data_.texcoords[2 * size_t(i)], data_.texcoords[2 * size_t(i) + 1]);
    glVertex3fv(vertices + 3 * size_t(i));
  }
  glEnd();
  glEndList();
}

void TMD2Model::DrawInterpolated(int32_t frame, int32_t nextframe, float factor) {
  if (nextframe == frame || !HasFrame(nextframe)) return DrawFrame(frame);
  // Within 0.01 of either end one whole frame is drawn from its list. In between, a coordinate
  // going from 4 to 8 at factor 0.25 becomes 0.75 * 4 + 0.25 * 8 = 5.
  if (factor < 0.01f) return DrawFrame(frame);
  if (factor > 0.99f) return DrawFrame(nextframe);
  const float* a = FrameVertices(frame);
  if (!a) return;
  const float* b = FrameVertices(nextframe);
  const float keep = 1.0f - factor;
  glBegin(GL_TRIANGLES);
  for (int32_t i = 0; i < data_.vertexcount; i++) {
    const size_t v = 3 * size_t(i);
    glTexCoord2fv(&data_.texcoords[2 * size_t(i)]);
    glVertex3f(keep * a[v] + factor * b[v], keep * a[v + 1] + factor * b[v + 1], keep * a[v + 2] + factor * b[v + 2]);
  }
  glEnd();
}

// Case is ignored and the first match wins, so a merged sequence that repeats an earlier name can
// be reached only by its index.
int32_t TMD2Model::IndexOfSequence(const std::string& name) const {
  const std::string upper = UpperCaseAscii(name);
  for (size_t i = 0; i < data_.sequences.size(); i++)
    if (UpperCaseAscii(data_.sequences[i].first) == upper) return static_cast<int32_t>(i);
  return -1;
}

std::string TMD2Model::GetSequenceName(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(data_.sequences.size())) return {};
  return data_.sequences[static_cast<size_t>(index)].first;
}

int32_t TMD2Model::GetFirstFrame(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(data_.sequences.size())) return -1;
  return data_.sequences[static_cast<size_t>(index)].second.first;
}

int32_t TMD2Model::GetLastFrame(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(data_.sequences.size())) return -1;
  return data_.sequences[static_cast<size_t>(index)].second.last;
}

// An unknown name gives index -1, which GetFirstFrame answers with -1.
int32_t TMD2Model::GetFirstFrameByName(const std::string& name) const { return GetFirstFrame(IndexOfSequence(name)); }

int32_t TMD2Model::GetLastFrameByName(const std::string& name) const { return GetLastFrame(IndexOfSequence(name)); }
