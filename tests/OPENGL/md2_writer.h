// Writes MD2 files for the model tests in the standard writer's order:
// header, texture coordinates, triangles, frames.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TMD2Frame {
  std::array<float, 3> scale{1, 1, 1};
  std::array<float, 3> translate{0, 0, 0};
  std::string name;
  std::vector<std::array<uint8_t, 3>> vertices;
};

struct TMD2Writer {
  int32_t skinwidth = 64, skinheight = 64;
  std::vector<std::array<int16_t, 2>> texcoords;
  // Three vertex indexes, then three texture-coordinate indexes.
  std::vector<std::array<int16_t, 6>> triangles;
  std::vector<TMD2Frame> frames;
  int32_t extraframebytes = 0;  // beyond 40 + 4 × vertices; negative cuts the record

  int32_t VertexCount() const { return frames.empty() ? 0 : static_cast<int32_t>(frames[0].vertices.size()); }
  int32_t FrameSize() const { return 40 + 4 * VertexCount() + extraframebytes; }

  std::string Bytes() const {
    std::string out;
    const int32_t texcoordoffset = 68;
    const int32_t trianglesoffset = texcoordoffset + 4 * static_cast<int32_t>(texcoords.size());
    const int32_t framesoffset = trianglesoffset + 12 * static_cast<int32_t>(triangles.size());
    const int32_t end = framesoffset + FrameSize() * static_cast<int32_t>(frames.size());
    out += "IDP2";
    for (int32_t v : {8, skinwidth, skinheight, FrameSize(), 1, VertexCount(), static_cast<int32_t>(texcoords.size()),
                      static_cast<int32_t>(triangles.size()), 0, static_cast<int32_t>(frames.size()), end,
                      texcoordoffset, trianglesoffset, framesoffset, end, end})
      Int32(out, v);
    for (const auto& st : texcoords) Int16s(out, st.data(), 2);
    for (const auto& t : triangles) Int16s(out, t.data(), 6);
    for (const TMD2Frame& f : frames) {
      std::string record;
      for (float v : f.scale) Float(record, v);
      for (float v : f.translate) Float(record, v);
      std::string name = f.name;
      name.resize(16, '\0');
      record += name;
      for (const auto& v : f.vertices) {
        record.append(reinterpret_cast<const char*>(v.data()), 3);
        record += '\0';  // normal index
      }
      record.resize(static_cast<size_t>(FrameSize()), '\0');
      out += record;
    }
    return out;
  }

  static void Int32(std::string& out, int32_t v) {
    for (int i = 0; i < 4; i++) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
  }
  static void Int16s(std::string& out, const int16_t* v, int n) {
    for (int i = 0; i < n; i++) {
      out += static_cast<char>(static_cast<uint16_t>(v[i]) & 0xFF);
      out += static_cast<char>(static_cast<uint16_t>(v[i]) >> 8);
    }
  }
  static void Float(std::string& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Int32(out, static_cast<int32_t>(bits));
  }
};

// One triangle over three texture coordinates, with one frame per name;
// frame n moves every vertex up by n.
inline TMD2Writer OneTriangle(const std::vector<std::string>& names = {"tri1"}) {
  TMD2Writer w;
  w.skinwidth = 4;
  w.skinheight = 2;
  w.texcoords = {{0, 0}, {4, 0}, {2, 1}};
  w.triangles = {{0, 1, 2, 0, 1, 2}};
  for (size_t n = 0; n < names.size(); n++) {
    TMD2Frame f;
    f.name = names[n];
    const uint8_t up = static_cast<uint8_t>(n);
    f.vertices = {{1, 2, static_cast<uint8_t>(3 + up)}, {4, 5, static_cast<uint8_t>(6 + up)},
                  {7, 8, static_cast<uint8_t>(9 + up)}};
    w.frames.push_back(f);
  }
  return w;
}
