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

// The low-poly ship: a box hull with a pointed nose; in frame 1 the nose
// reaches further and the hull sits lower and wider. The skin is orange
// above a blue lower half with a white band, which the nose takes.
inline TMD2Writer Ship() {
  TMD2Writer w;
  w.skinwidth = 8;
  w.skinheight = 8;
  w.texcoords = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {1, 4}, {7, 4}, {4, 2}};
  // Hull corners 0-7 (x forward, y left, z up), nose tip 8.
  auto frame = [](const char* name, uint8_t nose, uint8_t wide, uint8_t low) {
    TMD2Frame f;
    f.name = name;
    f.scale = {1, 1, 1};
    f.translate = {-64, -64, -64};
    const uint8_t x0 = 24, x1 = 88, y0 = static_cast<uint8_t>(40 - wide), y1 = static_cast<uint8_t>(88 + wide);
    const uint8_t z0 = static_cast<uint8_t>(48 - low), z1 = static_cast<uint8_t>(80 - low);
    f.vertices = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                  {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {nose, 64, 64}};
    return f;
  };
  w.frames = {frame("fly1", 120, 0, 0), frame("fly2", 140, 16, 12)};
  const int16_t quads[][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}};
  for (const auto& q : quads) {
    w.triangles.push_back({q[0], q[1], q[2], 0, 1, 2});
    w.triangles.push_back({q[0], q[2], q[3], 0, 2, 3});
  }
  // The nose: four faces from the front of the hull to the tip.
  const int16_t front[4] = {1, 5, 6, 2};
  for (int i = 0; i < 4; i++) w.triangles.push_back({front[i], front[(i + 1) % 4], 8, 4, 5, 6});
  return w;
}
