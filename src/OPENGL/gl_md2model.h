// Keyframed triangle models in the MD2 format: every frame is a ready vertex
// array in GL units, drawn whole through a display list compiled on its
// first draw, or blended with another frame vertex by vertex.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OPENGL/gl_md2reader.h"
#include "OPENGL/gl_models.h"

class TMD2Model : public TBaseModel {
 public:
  // Offsets in map units, scales as factors. A missing, malformed or
  // unmergeable file is fatal.
  TMD2Model(const std::string& filename, float xoffset, float yoffset, float zoffset, float xscale, float yscale,
            float zscale, const std::vector<std::string>* mergelist);
  ~TMD2Model() override;
  TMD2Model(const TMD2Model&) = delete;
  TMD2Model& operator=(const TMD2Model&) = delete;

  // A frame outside the model draws nothing; a next frame outside it (or
  // negative) draws the frame alone.
  void DrawInterpolated(int32_t frame, int32_t nextframe, float factor) override;
  void DrawFrame(int32_t frame) override;
  // Appends the other's frames and sequences; false when it is no MD2 model
  // or has another vertex count.
  bool MergeFrames(const TBaseModel* other);

  // -1 when the index or name is unknown.
  int32_t GetFirstFrame(int32_t index) const;
  int32_t GetLastFrame(int32_t index) const;
  int32_t GetFirstFrameByName(const std::string& name) const;
  int32_t GetLastFrameByName(const std::string& name) const;
  std::string GetSequenceName(int32_t index) const;  // empty when out of range
  int32_t IndexOfSequence(const std::string& name) const;

  int32_t FrameCount() const { return static_cast<int32_t>(data_.frames.size()); }
  int32_t VertexCount() const { return data_.vertexcount; }
  // vertexcount × (x, y, z); nil for a frame outside the model.
  const float* FrameVertices(int32_t frame) const;
  const std::vector<float>& TexCoords() const { return data_.texcoords; }
  // 0 until the frame was drawn whole.
  uint32_t DisplayList(int32_t frame) const;
  const std::string& FileName() const { return filename_; }

 private:
  bool HasFrame(int32_t frame) const { return frame >= 0 && frame < FrameCount(); }

  std::string filename_;
  TMD2Data data_;
  std::vector<uint32_t> lists_;
};
