// Sectors joined by the lines given, made in memory and installed as the
// level's arrays; each sector lists the lines touching it in line order.
#pragma once

#include <cstring>
#include <vector>

#include "world/p_level.h"
#include "world/p_maprecords.h"

// The constructor turns plain plane and join records into sector_t and line_t storage, and the
// level globals then point into it. The graph must therefore outlive their use.
struct TGraphSector {
  fixed_t floor = 0, ceiling = 128 * FRACUNIT;
  int16_t floorpic = 1;
  int16_t tag = 0;
};

// Both are indexes into the planes given, used without a range check.
struct TGraphLine {
  int32_t front;
  int32_t back = -1;  // -1: one-sided
};

class TSectorGraph {
 public:
  TSectorGraph(const std::vector<TGraphSector>& planes, const std::vector<TGraphLine>& joins)
      : sectors(planes.size()), lines(joins.size()), lists(planes.size()) {
    for (size_t i = 0; i < planes.size(); i++) {
      std::memset(&sectors[i], 0, sizeof sectors[i]);
      sectors[i].FloorHeight = planes[i].floor;
      sectors[i].CeilingHeight = planes[i].ceiling;
      sectors[i].FloorPicture = planes[i].floorpic;
      sectors[i].Tag = planes[i].tag;
      sectors[i].prevsec = sectors[i].nextsec = -1;
    }
    // Joins {0, 1} and {1} give sector 0 one line and sector 1 two; a join of a sector to itself
    // is listed twice.
    for (size_t i = 0; i < joins.size(); i++) {
      line_t& l = lines[i];
      std::memset(&l, 0, sizeof l);
      l.FrontSector = &sectors[static_cast<size_t>(joins[i].front)];
      lists[static_cast<size_t>(joins[i].front)].push_back(&l);
      if (joins[i].back < 0) continue;
      l.flags = ML_TWOSIDED;
      l.BackSector = &sectors[static_cast<size_t>(joins[i].back)];
      lists[static_cast<size_t>(joins[i].back)].push_back(&l);
    }
    // Taken only once the lists are full, since push_back may move their storage.
    for (size_t i = 0; i < sectors.size(); i++) {
      sectors[i].lines = lists[i].data();
      sectors[i].linecount = static_cast<int32_t>(lists[i].size());
    }
    Sectors = sectors.data();
    NumSectors = static_cast<int32_t>(sectors.size());
    Lines = lines.data();
    NumLines = static_cast<int32_t>(lines.size());
  }

  // Sized once: lines, lists and the globals hold raw pointers into these, so growing them would
  // leave those dangling.
  std::vector<sector_t> sectors;
  std::vector<line_t> lines;
  std::vector<std::vector<line_t*>> lists;
};
