// The nearest palette entry to many colours at once: the same answers as
// V_NearestColorIndex over all 256 entries (lowest index on ties), found
// among the few entries that can be nearest anywhere in a small box of
// colours instead of all 256.
#pragma once

#include <cstdint>
#include <vector>

class TNearestColorGrid {
 public:
  // 256 colours 0xRRGGBB; the top byte is ignored. Boxes of 2^cellshift
  // values a side (1 to 7): smaller boxes cost more to build and answer
  // faster, for colour sets of many queries.
  explicit TNearestColorGrid(const uint32_t* palette, int32_t cellshift = 4);
  int32_t Nearest(uint32_t colour) const { return NearestExcept(colour, -1); }
  // Never answers `excluded` (-1: none).
  int32_t NearestExcept(uint32_t colour, int32_t excluded) const;

 private:
  int32_t cellshift_;
  int32_t cells_;  // boxes along each axis
  uint32_t colours_[256];
  // An entry that may be nearest somewhere in a box, and its distance to
  // the box; each box's candidates in rising distance.
  struct TCandidate {
    int32_t boxdistance;
    int32_t index;
  };
  std::vector<uint32_t> start_;  // per box, into candidates_; one more at the end
  std::vector<TCandidate> candidates_;
};
