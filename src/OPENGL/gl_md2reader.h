// The MD2 file format turned into drawable arrays: pure CPU work, so that the
// model class only owns the result and the display lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TFrameIndexInfo {
  int32_t first = 0;
  int32_t last = 0;
};

// Offsets and scales as the model applies them: MODELDEF values / 128.
struct TMD2Placement {
  float xoffset = 0, yoffset = 0, zoffset = 0;
  float xscale = 1.0f / 128, yscale = 1.0f / 128, zscale = 1.0f / 128;
};

struct TMD2Data {
  int32_t vertexcount = 0;  // triangles × 3, the same for every frame
  // Sequence names (upper case) with their frames, in order of first frame.
  std::vector<std::pair<std::string, TFrameIndexInfo>> sequences;
  // One array per frame: vertexcount × (x, y, z) in GL units, ready to draw.
  std::vector<std::vector<float>> frames;
  std::vector<float> texcoords;  // vertexcount × (s, t)
};

enum class TMD2ReadResult { Ok, BadMagic, Damaged };

// More vertices than this over all frames is refused as damaged: such a
// file asks for gigabytes.
constexpr int64_t MD2_MAXTOTALVERTICES = int64_t{1} << 24;

// magic: the first four bytes as a signed little-endian number, whatever
// the result.
TMD2ReadResult MD2_ReadModel(const uint8_t* data, size_t size, const TMD2Placement& placement, TMD2Data& out,
                             int32_t& magic);

// The sequence a frame name belongs to: trimmed, upper-cased, and cut by two
// characters when the second-to-last is a digit, else by one.
std::string MD2_SequenceName(const char* name, size_t length);
