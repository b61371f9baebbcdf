// Level records made by hand for the OpenGL walk, seen from the origin at
// eye height 41 looking north; what the walk hands on is recorded.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Base/m_defaults.h"
#include "OPENGL/gl_bsp.h"
#include "OPENGL/gl_clipper.h"
#include "OPENGL/gl_flats.h"
#include "OPENGL/gl_planes.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_walls.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_pointangle.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"
#include "world/p_allowance.h"
#include "world/p_level.h"

// Builds a small level in fixed arrays and records the walls, flats and sector sprites the walk
// reports, in the order they come. A test adds vertices and sectors, then segs that refer to them
// by index, then subsectors over runs of segs, and calls Install before walking. SetUp points
// glx_WalkCalls at recorders that fill the static lists, and TearDown gives the real handlers
// back.
struct TFlatsCall {
  int32_t subsector;
  bool hasfloor, hasceiling;
  // Fixed point, and 0 when the walk passed no plane; hasfloor and hasceiling tell that apart from
  // a plane at height 0.
  fixed_t floorheight, ceilingheight;
};

class TWalkTest : public ::testing::Test {
 protected:
  // Static because the recorders are static functions with no fixture object to reach; SetUp must
  // therefore empty the lists for each test.
  static inline std::vector<int32_t> walls;
  static inline std::vector<TFlatsCall> flats;
  static inline std::vector<int32_t> spritesectors;

  void SetUp() override {
    walls.clear();
    flats.clear();
    spritesectors.clear();
    glx_WalkCalls = {AddWall, AddFlats, AddSectorSprites};
    glx_SectorViews.clear();
    // Sector() gives its flats pictures 1 and 2, so with 99 no surface counts as sky unless a test
    // changes a number.
    skyflatnum = 99;
    gl_add_all_lines = false;
    viewx = viewy = 0;
    viewz = 41 << 16;
    // A quarter of the 32-bit circle, 90 degrees: north.
    viewangle = 0x40000000;
    visitcount = 1;
    // Angles, planes and clip ranges outlive a walk, so those of an earlier test are dropped
    // before this one starts.
    R_ClearViewPointAngleCache();
    R_ClearPlanesGL();
    glx_ClipperClear();
  }
  void TearDown() override {
    glx_WalkCalls = {glx_AddWall, glx_AddFlats, R_AddSectorSprites};
    glx_SectorViews.clear();
    glx_ClipperFree();
    R_ClearPlanesGL();
  }

  // Takes whole map units and returns the index Seg() expects; the array has room for 32.
  int32_t Vertex(int32_t x, int32_t y) {
    vertices[vertexcount] = {x << 16, y << 16, 0};
    return vertexcount++;
  }
  int32_t Sector(int32_t floor, int32_t ceiling) {
    sector_t& s = sectors[sectorcount];
    s = {};
    s.FloorHeight = floor << 16;
    s.CeilingHeight = ceiling << 16;
    s.FloorPicture = 1;
    s.CeilingPicture = 2;
    s.LightLevel = s.FloorLightLevel = s.CeilingLightLevel = 160;  // as the loader sets them
    // -1 stands for no linked sector; a zero left by the reset would name sector 0.
    s.heightsec = s.floorlightsec = s.ceilinglightsec = s.MidSector = -1;
    s.index = sectorcount;
    return sectorcount++;
  }
  // A line and its seg from v1 to v2; back -1 for one-sided.
  int32_t Seg(int32_t v1, int32_t v2, int32_t front, int32_t back = -1, int16_t middle = 0) {
    line_t& l = lines[linecount];
    l = {};
    l.Vertex1 = &vertices[v1];
    l.Vertex2 = &vertices[v2];
    l.flags = back >= 0 ? 0x0004 : 0x0001;
    l.FrontSector = &sectors[front];
    l.BackSector = back >= 0 ? &sectors[back] : nullptr;
    // The side takes the line's slot. Each call adds one line, one side and one seg, so the
    // returned seg index is also the line's index and the number that walls records.
    side_t& side = sides[linecount];
    side = {};
    side.MiddleTexture = middle;
    side.Sector = &sectors[front];
    seg_t& s = segs[segcount];
    s = {};
    s.Vertex1 = l.Vertex1;
    s.Vertex2 = l.Vertex2;
    s.linedef = &l;
    s.sidedef = &side;
    s.FrontSector = l.FrontSector;
    s.BackSector = l.BackSector;
    linecount++;
    return segcount++;
  }
  // A subsector of the segs from first on.
  int32_t Subsector(int32_t sector, int32_t first, int32_t count) {
    // The record holds the count before the first index, the reverse of the parameters. The segs
    // must lie next to each other, so add those of one subsector in a row.
    subsectors[subsectorcount] = {&sectors[sector], count, first, {}, 0};
    return subsectorcount++;
  }
  // Puts the records in place as the level, with each sector's line list.
  void Install() {
    // Call this after the last record is added: the counts are copied and the line lists built
    // here, so later additions are not seen. NumNodes is not set, so a test that uses nodes sets
    // it.
    Vertexes = vertices.data();
    Sectors = sectors.data();
    NumSectors = sectorcount;
    Lines = lines.data();
    NumLines = linecount;
    Sides = sides.data();
    Segs = segs.data();
    NumSegs = segcount;
    Subsectors = subsectors.data();
    NumSubsectors = subsectorcount;
    Nodes = nodes.data();
    for (int32_t s = 0; s < sectorcount; s++) {
      sectorlines[s].clear();
      // A two-sided line goes into the lists of both its sectors, but only once if both sides face
      // the same one.
      for (int32_t i = 0; i < linecount; i++)
        if (lines[i].FrontSector == &sectors[s] || lines[i].BackSector == &sectors[s])
          sectorlines[s].push_back(&lines[i]);
      // Taken after the last push_back, which may move the list's storage.
      sectors[s].lines = sectorlines[s].data();
      sectors[s].linecount = static_cast<int32_t>(sectorlines[s].size());
    }
  }

  std::array<vertex_t, 32> vertices{};
  std::array<sector_t, 8> sectors{};
  std::array<std::vector<line_t*>, 8> sectorlines;
  std::array<line_t, 32> lines{};
  std::array<side_t, 32> sides{};
  std::array<seg_t, 32> segs{};
  std::array<subsector_t, 8> subsectors{};
  std::array<node_t, 8> nodes{};
  int32_t vertexcount = 0, sectorcount = 0, linecount = 0, segcount = 0, subsectorcount = 0;

 private:
  static void AddWall(seg_t* seg) { walls.push_back(static_cast<int32_t>(seg - Segs)); }
  static void AddFlats(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling) {
    flats.push_back({subsector, floor != nullptr, ceiling != nullptr, floor ? floor->height : 0,
                     ceiling ? ceiling->height : 0});
  }
  static void AddSectorSprites(sector_t* sector) { spritesectors.push_back(sector->index); }

  // Declared after the arrays and so destroyed before them: the level pointers are given back
  // while the records they point to still exist.
  TKeep<vertex_t*, sector_t*, int32_t, line_t*, int32_t, side_t*, seg_t*, int32_t, subsector_t*, int32_t, node_t*,
        int32_t, fixed_t, fixed_t, fixed_t, angle_t, int32_t, int32_t, bool>
      keep_{Vertexes, Sectors, NumSectors, Lines, NumLines, Sides, Segs, NumSegs, Subsectors, NumSubsectors,
            Nodes,    NumNodes, viewx, viewy, viewz, viewangle, visitcount, skyflatnum, gl_add_all_lines};
};
