/*
 * Loads a model from a script or command file, plus any files to merge, into one loader and draws
 * it by frame number. A draw call turns the frame number into an index in the loader's frame list,
 * and DrawFrameIndex replays that frame through a display list compiled on first use. In-between
 * frames are chosen from the stored ones, not blended.
 */
#include "OPENGL/gl_qzmodel.h"

#include <GL/gl.h>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"

namespace {

// By file name ranked by the game directories, else under MODELS.
std::unique_ptr<TPakStream> OpenModelFile(const std::string& name) {
  const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
  auto stream = std::make_unique<TPakStream>(name, std::string_view(), folders, 2);
  // The second place to look, tried only when the first open fails.
  if (!stream->IsOpen()) stream = std::make_unique<TPakStream>(name, "MODELS", std::string_view(), 3);
  return stream->IsOpen() ? std::move(stream) : nullptr;
}

}  // namespace

TQZModel::TQZModel(const std::string& name, float xoffset_, float yoffset_, float zoffset_, float xscale_,
                   float yscale_, float zscale_, const std::vector<std::string>* mergelist)
    : xoffset(xoffset_ / 128),
      yoffset(yoffset_ / 128),
      zoffset(zoffset_ / 128),
      xscale(xscale_ / 128),
      yscale(yscale_ / 128),
      zscale(zscale_ / 128) {
  ConsolePrintf("  Found external model %s\r\n", name);
  LoadFrom(name);
  if (mergelist)
    for (const std::string& merged : *mergelist) LoadFrom(merged);
  // Counted after the merges, so frames from merged files are included and each index has its
  // display list slot.
  framecount = loader.framelist.Count();
  displaylists.assign(static_cast<size_t>(framecount), 0);
}

TQZModel::~TQZModel() {
  // A slot of 0 was never drawn and owns no list.
  for (uint32_t list : displaylists)
    if (list != 0) glDeleteLists(list, 1);
}

void TQZModel::LoadFrom(const std::string& name) {
  std::unique_ptr<TPakStream> stream = OpenModelFile(name);
  // A missing file is fatal, for merged files as well as the main one.
  if (!stream) I_Error("TQZModel.LoadFrom(): Can not find model %s!", name);
  const std::string ext = UpperCaseAscii(ExtractExt(name));
  if (ext == ".QZMODEL" || ext == ".TXT") {
    TDStringList lines;
    lines.LoadFromStream(*stream);
    loader.RunScript(lines.GetTextStr());
  } else if (ext == ".DMX") {
    loader.LoadFromStream(*stream);
  } else {
    I_Error("TQZModel.LoadFrom(): Invalid model type %s!", name);
  }
}

int32_t TQZModel::FrameIndexOf(int32_t frame) {
  const int32_t index = loader.framelist.IndexOf(frame);
  // A model with a single frame shows it for whatever frame number is asked; with more frames, an
  // unknown number gives a negative index and nothing is drawn.
  if (index >= 0 || framecount != 1) return index;
  return 0;
}

int32_t TQZModel::InterpolatedIndexOf(int32_t frame, int32_t nextframe, float factor) {
  if (nextframe == frame || nextframe < 0 || factor < 0.01f) return FrameIndexOf(frame);
  if (factor > 0.999f) return FrameIndexOf(nextframe);
  const int32_t ia = loader.framelist.IndexOf(frame);
  const int32_t ib = loader.framelist.IndexOf(nextframe);
  if (ia >= 0 && ib >= 0)
    return MDL_RoundArgument((1.0f - factor) * static_cast<float>(ia) + factor * static_cast<float>(ib));
  // One of them alone, or else the only frame a one-frame model has.
  if (ia >= 0) return ia;
  if (ib >= 0) return ib;
  return FrameIndexOf(frame);
}

void TQZModel::DrawFrame(int32_t frame) {
  const int32_t index = FrameIndexOf(frame);
  if (index >= 0) DrawFrameIndex(index);
}

void TQZModel::DrawInterpolated(int32_t frame, int32_t nextframe, float factor) {
  const int32_t index = InterpolatedIndexOf(frame, nextframe, factor);
  if (index >= 0) DrawFrameIndex(index);
}

void TQZModel::DrawFrameIndex(int32_t index) {
  uint32_t& list = displaylists[static_cast<size_t>(index)];
  if (list != 0) {
    glCallList(list);
    return;
  }
  list = glGenLists(1);
  // The first draw both records and shows the frame; later draws only call the list. The scale and
  // offset are recorded with it.
  glNewList(list, GL_COMPILE_AND_EXECUTE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glScalef(xscale, yscale, zscale);
  // Given after the scale, so the offset is scaled too: xoffset 64 and xscale 2 are stored as 0.5
  // and 1/64, a shift of 1/128.
  glTranslatef(xoffset, yoffset, zoffset);
  loader.Replay(loader.framelist.Get(index));
  glPopMatrix();
  glEndList();
}
