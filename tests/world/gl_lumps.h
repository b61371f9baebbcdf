// The GL_VERT, GL_SEGS, GL_SSECT and GL_NODES lumps of GL nodes of versions
// 2 to 5 from records given in a test, put after a map with their marker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "map_builder.h"

struct TGLSegRecord {
  int64_t v1 = 0, v2 = 0;  // GL vertices carry the version's mark (TGLLumps::GLVertex)
  int32_t line = 0xFFFF, side = 0;
};
struct TGLSubsectorRecord {
  uint32_t numsegs = 0, firstseg = 0;
};
struct TGLNodeRecord {
  int16_t x = 0, y = 0, dx = 0, dy = 0;
  int16_t box[2][4] = {};
  uint32_t children[2] = {};  // bit 31: a subsector
};

struct TGLLumps {
  int32_t version = 5;
  std::vector<std::pair<int32_t, int32_t>> vertices;  // fixed point
  std::vector<TGLSegRecord> segs;
  std::vector<TGLSubsectorRecord> subsectors;
  std::vector<TGLNodeRecord> nodes;

  int64_t GLVertex(int32_t n) const {
    return n | (version <= 2 ? 0x8000 : version <= 4 ? 0x40000000 : int64_t{0x80000000});
  }

  std::string Vert() const {
    std::string out = version == 3 ? "gNd2" : "gNd" + std::to_string(version);
    for (auto [x, y] : vertices) TMapBuilder::Put32(out, {x, y});
    return out;
  }
  std::string Segs() const {
    std::string out = version == 3 ? "gNd3" : "";
    for (const TGLSegRecord& s : segs) {
      if (version <= 2) {
        TMapBuilder::Put16(out, {static_cast<int32_t>(s.v1), static_cast<int32_t>(s.v2), s.line, s.side, 0xFFFF});
      } else {
        TMapBuilder::Put32(out, {static_cast<int32_t>(s.v1), static_cast<int32_t>(s.v2)});
        TMapBuilder::Put16(out, {s.line, s.side});
        TMapBuilder::Put32(out, {-1});
      }
    }
    return out;
  }
  std::string SSect() const {
    std::string out = version == 3 ? "gNd3" : "";
    for (const TGLSubsectorRecord& s : subsectors) {
      if (version <= 2) TMapBuilder::Put16(out, {static_cast<int32_t>(s.numsegs), static_cast<int32_t>(s.firstseg)});
      else TMapBuilder::Put32(out, {static_cast<int32_t>(s.numsegs), static_cast<int32_t>(s.firstseg)});
    }
    return out;
  }
  std::string Nodes() const {
    std::string out;
    for (const TGLNodeRecord& n : nodes) {
      TMapBuilder::Put16(out, {n.x, n.y, n.dx, n.dy});
      for (int b = 0; b < 8; b++) TMapBuilder::Put16(out, {n.box[b / 4][b % 4]});
      for (uint32_t c : n.children) {
        if (version >= 4) TMapBuilder::Put32(out, {static_cast<int32_t>(c)});
        else TMapBuilder::Put16(out, {static_cast<int32_t>((c & 0x80000000u) ? 0x8000 | (c & 0x7FFF) : c)});
      }
    }
    return out;
  }

  // The marker lump and the four lumps at offset .. offset + 4 from the map.
  void AddTo(TMapBuilder& map, const std::string& markername, const std::string& markertext,
             int32_t offset = ML_BLOCKMAP + 1) const {
    map.SetLump(offset, markername, markertext);
    map.SetLump(offset + 1, "GL_VERT", Vert());
    map.SetLump(offset + 2, "GL_SEGS", Segs());
    map.SetLump(offset + 3, "GL_SSECT", SSect());
    map.SetLump(offset + 4, "GL_NODES", Nodes());
  }
};

// GL nodes of the two rooms (two_rooms.h, walls clockwise): GL vertex 0 at
// (128, 0) splits the left room's south wall; subsector 0 is the left room
// (five segs), 1 the right room; a trailing miniseg belongs to no subsector;
// one node on x = 256 with the right room on its right.
inline TGLLumps TwoRoomsGLLumps(int32_t version) {
  TGLLumps gl;
  gl.version = version;
  gl.vertices = {{128 << 16, 0}};
  const int64_t g0 = gl.GLVertex(0);
  gl.segs = {{1, g0, 0, 0}, {g0, 0, 0, 0}, {0, 5, 5, 0}, {5, 4, 4, 0}, {4, 1, 6, 0},
             {1, 4, 6, 1},  {4, 3, 3, 0},  {3, 2, 2, 0}, {2, 1, 1, 0}, {1, g0, 0xFFFF, 0}};
  gl.subsectors = {{5, 0}, {4, 5}};
  TGLNodeRecord node;
  node.x = 256;
  node.dy = 256;
  node.children[0] = 0x80000001u;
  node.children[1] = 0x80000000u;
  gl.nodes = {node};
  return gl;
}
