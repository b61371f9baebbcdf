/*
 * Decodes an MD2 file held in memory into flat arrays that can be drawn without indices.
 * MD2_ReadModel checks the header against the buffer size before it touches the data, unfolds the
 * triangles into corner and texture coordinate arrays, then decodes each frame and copies its
 * vertices out in corner order. Frames are grouped into sequences by their names on the way.
 */
#include "OPENGL/gl_md2reader.h"

#include <cstring>
#include <map>

#include "Base/m_strings.h"

namespace {

constexpr int32_t MD2_MAGIC = 0x32504449;  // "IDP2"
constexpr size_t HEADERSIZE = 68;
constexpr int64_t FRAMEHEADERSIZE = 40;  // scale, translate, name

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters.
int32_t ReadInt32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

int16_t ReadInt16(const uint8_t* p) { return static_cast<int16_t>(uint16_t{p[0]} | uint16_t{p[1]} << 8); }

float ReadFloat(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(ReadInt32(p));
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct THeader {
  int32_t skinwidth, skinheight, framesize, vertexes, texcoords, triangles, frames, texcoordoffset;
};

THeader ReadHeader(const uint8_t* p) {
  return {ReadInt32(p + 8),  ReadInt32(p + 12), ReadInt32(p + 16), ReadInt32(p + 24),
          ReadInt32(p + 28), ReadInt32(p + 32), ReadInt32(p + 40), ReadInt32(p + 48)};
}

// Counts that fit the file: the texture coordinates, the triangles and the
// frames follow each other from the texture-coordinate offset.
bool Sound(const THeader& h, size_t size) {
  // Both sizes are divisors for the texture coordinates.
  if (h.skinwidth == 0 || h.skinheight == 0) return false;
  if (h.vertexes < 0 || h.texcoords < 0 || h.triangles < 0 || h.frames < 0 || h.texcoordoffset < 0) return false;
  // Each frame must have room for its header and 4 bytes per vertex, since the decoder steps by
  // framesize and reads that much.
  if (h.framesize < FRAMEHEADERSIZE + 4 * int64_t{h.vertexes}) return false;
  // Without frames nothing above bounds the vertex count the decoding sizes
  // its buffer by: the vertices of one frame must fit the file.
  if (4 * int64_t{h.vertexes} > static_cast<int64_t>(size)) return false;
  // The counts are non-negative by now, and in 64 bits this sum cannot overflow.
  const int64_t end = int64_t{h.texcoordoffset} + 4 * int64_t{h.texcoords} + 12 * int64_t{h.triangles} +
                      int64_t{h.framesize} * h.frames;
  if (end > static_cast<int64_t>(size)) return false;
  // Small frames can share many triangles, so a modest file may unfold into far more data than it
  // holds. 100 frames of 60000 triangles make 18000000 vertices, above the limit of 16777216.
  return int64_t{h.frames} * 3 * h.triangles <= MD2_MAXTOTALVERTICES;
}

}  // namespace

// "stand01" has a digit second to last and gives "STAND"; "run1" loses one character and gives
// "RUN". A name without a number still loses its last letter, and an empty one stays empty.
std::string MD2_SequenceName(const char* name, size_t length) {
  std::string upper = UpperCaseAscii(TrimText(std::string_view(name, length)));
  const size_t n = upper.size();
  const size_t cut = n >= 2 && upper[n - 2] >= '0' && upper[n - 2] <= '9' ? 2 : 1;
  upper.resize(n >= cut ? n - cut : 0);
  return upper;
}

TMD2ReadResult MD2_ReadModel(const uint8_t* data, size_t size, const TMD2Placement& p, TMD2Data& out,
                             int32_t& magic) {
  // The result is reset first, but a bad triangle index returns Damaged with it partly filled, so
  // use it only after Ok.
  out = TMD2Data();
  magic = size >= 4 ? ReadInt32(data) : 0;
  if (size < 4 || magic != MD2_MAGIC) return size < 4 ? TMD2ReadResult::Damaged : TMD2ReadResult::BadMagic;
  if (size < HEADERSIZE) return TMD2ReadResult::Damaged;
  const THeader h = ReadHeader(data);
  if (!Sound(h, size)) return TMD2ReadResult::Damaged;

  const uint8_t* texcoords = data + h.texcoordoffset;
  const uint8_t* triangles = texcoords + 4 * size_t(h.texcoords);
  const uint8_t* frames = triangles + 12 * size_t(h.triangles);
  out.vertexcount = 3 * h.triangles;
  // Corner k of triangle i after the reversal: vertex 3i+k.
  std::vector<int32_t> corners(static_cast<size_t>(out.vertexcount));
  out.texcoords.resize(2 * corners.size());
  for (int32_t i = 0; i < h.triangles; i++) {
    const uint8_t* t = triangles + 12 * size_t(i);
    for (int32_t k = 0; k < 3; k++) {
      // A triangle holds three vertex indices, then three texture coordinate indices. Corner 0
      // takes the file's third of each, which reverses the winding; the later axis change is a
      // cyclic swap and leaves the winding alone. Indices are signed, so one above 32767 reads as
      // negative and is refused.
      const int32_t vertex = ReadInt16(t + 2 * (2 - k));
      const int32_t coord = ReadInt16(t + 6 + 2 * (2 - k));
      if (vertex < 0 || vertex >= h.vertexes || coord < 0 || coord >= h.texcoords) return TMD2ReadResult::Damaged;
      const size_t at = size_t(3 * i + k);
      corners[at] = vertex;
      out.texcoords[2 * at] = static_cast<float>(ReadInt16(texcoords + 4 * size_t(coord))) / float(h.skinwidth);
      out.texcoords[2 * at + 1] =
          static_cast<float>(ReadInt16(texcoords + 4 * size_t(coord) + 2)) / float(h.skinheight);
    }
  }

  std::map<std::string, size_t> known;
  out.frames.resize(static_cast<size_t>(h.frames));
  std::vector<float> decoded(3 * static_cast<size_t>(h.vertexes));
  for (int32_t f = 0; f < h.frames; f++) {
    const uint8_t* frame = frames + size_t(h.framesize) * size_t(f);
    const char* name = reinterpret_cast<const char*>(frame + 24);
    const std::string sequence = MD2_SequenceName(name, strnlen(name, 16));
    // A name seen again only moves the end of its range. If it returns after other frames, the
    // range covers those too: RUN at frames 0, 1 and 3 becomes 0..3.
    const auto [entry, added] = known.emplace(sequence, out.sequences.size());
    if (added) out.sequences.push_back({sequence, {f, f}});
    else out.sequences[entry->second].second.last = f;

    const float sx = ReadFloat(frame), sy = ReadFloat(frame + 4), sz = ReadFloat(frame + 8);
    const float tx = ReadFloat(frame + 12), ty = ReadFloat(frame + 16), tz = ReadFloat(frame + 20);
    for (int32_t v = 0; v < h.vertexes; v++) {
      const uint8_t* packed = frame + FRAMEHEADERSIZE + 4 * v;
      // A packed 100 with file scale 0.5 and translation -10 gives 40, and a placement scale of
      // 1/128 makes that 0.3125 before the offset.
      const float mx = (float(packed[0]) * sx + tx) * p.xscale + p.xoffset;
      const float my = (float(packed[1]) * sy + ty) * p.yscale + p.yoffset;
      const float mz = (float(packed[2]) * sz + tz) * p.zscale + p.zoffset;
      // The file's z axis is the GL up axis.
      decoded[3 * size_t(v)] = my;
      decoded[3 * size_t(v) + 1] = mz;
      decoded[3 * size_t(v) + 2] = mx;
    }
    std::vector<float>& vertices = out.frames[size_t(f)];
    vertices.resize(3 * corners.size());
    // Shared vertices are decoded once per frame and repeated here for each corner that uses them,
    // matching the order of out.texcoords.
    for (size_t c = 0; c < corners.size(); c++)
      std::memcpy(&vertices[3 * c], &decoded[3 * size_t(corners[c])], 3 * sizeof(float));
  }
  return TMD2ReadResult::Ok;
}
