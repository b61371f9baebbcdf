// Sectors, sides and lines made in memory and installed as the level's
// arrays: a middle sector whose lines lead to neighbours, in line order.
#pragma once

#include <cstring>
#include <vector>

#include "world/p_level.h"
#include "world/p_maprecords.h"

struct TSectorPlanes {
  fixed_t floor = 0, ceiling = 128 * FRACUNIT;
  int16_t light = 160;
};

class TSectorRing {
 public:
  // Sector 0 is the middle; each neighbour gets one two-sided line from it,
  // then one one-sided wall closes it.
  TSectorRing(const TSectorPlanes& middle, const std::vector<TSectorPlanes>& neighbours)
      : sectors(neighbours.size() + 1), lines(neighbours.size() + 1), sides(2 * neighbours.size() + 1),
        vertices(2) {
    for (sector_t& s : sectors) Clear(s);
    for (line_t& l : lines) Clear(l);
    for (side_t& s : sides) Clear(s);
    for (vertex_t& v : vertices) Clear(v);
    vertices[1].x = 256 * FRACUNIT;
    Planes(sectors[0], middle);
    for (size_t i = 0; i < neighbours.size(); i++) {
      Planes(sectors[i + 1], neighbours[i]);
      line_t& l = lines[i];
      l.flags = ML_TWOSIDED;
      l.sidenum[0] = static_cast<int32_t>(2 * i);
      l.sidenum[1] = static_cast<int32_t>(2 * i + 1);
      sides[2 * i].Sector = &sectors[0];
      sides[2 * i + 1].Sector = &sectors[i + 1];
    }
    line_t& wall = lines.back();
    wall.sidenum[0] = static_cast<int32_t>(sides.size() - 1);
    wall.sidenum[1] = -1;
    sides.back().Sector = &sectors[0];
    for (line_t& l : lines) {
      l.Vertex1 = &vertices[0];
      l.Vertex2 = &vertices[1];
      l.dx = 256 * FRACUNIT;
    }
    Install();
  }

  // Points the level's arrays here and links the lines to the sectors.
  void Install() {
    Sectors = sectors.data();
    NumSectors = static_cast<int32_t>(sectors.size());
    Lines = lines.data();
    NumLines = static_cast<int32_t>(lines.size());
    Sides = sides.data();
    NumSides = static_cast<int32_t>(sides.size());
    Vertexes = vertices.data();
    NumVertexes = static_cast<int32_t>(vertices.size());
    middlelines.clear();
    for (line_t& l : lines) {
      l.FrontSector = sides[static_cast<size_t>(l.sidenum[0])].Sector;
      l.BackSector = l.sidenum[1] == -1 ? nullptr : sides[static_cast<size_t>(l.sidenum[1])].Sector;
      middlelines.push_back(&l);
    }
    sectors[0].lines = middlelines.data();
    sectors[0].linecount = static_cast<int32_t>(middlelines.size());
  }

  // The middle sector's lines in another order (indexes into lines).
  void Reorder(const std::vector<int32_t>& order) {
    middlelines.clear();
    for (int32_t i : order) middlelines.push_back(&lines[static_cast<size_t>(i)]);
    sectors[0].lines = middlelines.data();
    sectors[0].linecount = static_cast<int32_t>(middlelines.size());
  }

  sector_t* Middle() { return &sectors[0]; }

  std::vector<sector_t> sectors;
  std::vector<line_t> lines;
  std::vector<side_t> sides;
  std::vector<vertex_t> vertices;
  std::vector<line_t*> middlelines;

 private:
  template <class T>
  static void Clear(T& record) {
    std::memset(&record, 0, sizeof record);
  }
  static void Planes(sector_t& s, const TSectorPlanes& p) {
    s.FloorHeight = p.floor;
    s.CeilingHeight = p.ceiling;
    s.LightLevel = p.light;
  }
};
