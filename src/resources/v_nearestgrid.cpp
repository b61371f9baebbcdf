#include "resources/v_nearestgrid.h"

#include <algorithm>
#include <cstddef>

namespace {

int32_t Channel(uint32_t colour, int32_t shift) { return static_cast<int32_t>((colour >> shift) & 0xFF); }

int32_t Distance(uint32_t a, uint32_t b) {
  int32_t sum = 0;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const int32_t d = Channel(a, shift) - Channel(b, shift);
    sum += d * d;
  }
  return sum;
}

}  // namespace

TNearestColorGrid::TNearestColorGrid(const uint32_t* palette, int32_t cellshift)
    : cellshift_(std::clamp(cellshift, 1, 7)), cells_(256 >> cellshift_) {
  for (int32_t i = 0; i < 256; i++) colours_[i] = palette[i] & 0xFFFFFF;
  // A colour's third and later copies never win: the first copy does, or
  // the second when the first is excluded.
  bool useful[256];
  for (int32_t i = 0; i < 256; i++) {
    int32_t copies = 0;
    for (int32_t j = 0; j < i && copies < 2; j++) copies += colours_[j] == colours_[i];
    useful[i] = copies < 2;
  }
  // Per axis and box position, each entry's squared distance on that axis
  // to the box's nearest and farthest value: a box's distances are sums of
  // three rows, and the rows of its green and red positions are summed once
  // for the boxes along blue.
  const int32_t side = 1 << cellshift_;
  std::vector<int32_t> rows(2 * 3 * cells_ * 256);
  const auto row = [&rows, this](int32_t far, int32_t axis, int32_t c) { return &rows[((far * 3 + axis) * cells_ + c) * 256]; };
  for (int32_t axis = 0; axis < 3; axis++)
    for (int32_t c = 0; c < cells_; c++) {
      const int32_t lo = c * side, hi = lo + side - 1;
      for (int32_t i = 0; i < 256; i++) {
        const int32_t v = Channel(colours_[i], 8 * axis);
        const int32_t in = v < lo ? lo - v : v > hi ? v - hi : 0;
        const int32_t out = std::max(v - lo, hi - v);
        row(0, axis, c)[i] = in * in;
        row(1, axis, c)[i] = out * out;
      }
    }
  start_.reserve(cells_ * cells_ * cells_ + 1);
  candidates_.reserve(cells_ * cells_ * cells_ * 16);
  int32_t nearrow[256], farrow[256], mindist[256];
  for (int32_t z = 0; z < cells_; z++)
    for (int32_t y = 0; y < cells_; y++) {
      const int32_t *neary = row(0, 1, y), *nearz = row(0, 2, z), *fary = row(1, 1, y), *farz = row(1, 2, z);
      for (int32_t i = 0; i < 256; i++) {
        nearrow[i] = neary[i] + nearz[i];
        farrow[i] = fary[i] + farz[i];
      }
      for (int32_t x = 0; x < cells_; x++) {
        const int32_t *nearx = row(0, 0, x), *farx = row(1, 0, x);
        // The two smallest farthest distances of distinct entries: whatever
        // the colour in the box and whichever entry is excluded, the answer
        // is no farther than the second, so no entry nearer than it to the
        // box is left out.
        int32_t best = INT32_MAX, second = INT32_MAX;
        for (int32_t i = 0; i < 256; i++) {
          mindist[i] = nearrow[i] + nearx[i];
          const int32_t farthest = farrow[i] + farx[i];
          if (farthest < best) {
            second = best;
            best = farthest;
          } else if (farthest < second) {
            second = farthest;
          }
        }
        const size_t first = candidates_.size();
        start_.push_back(static_cast<uint32_t>(first));
        for (int32_t i = 0; i < 256; i++)
          if (useful[i] && mindist[i] <= second) candidates_.push_back({mindist[i], i});
        std::stable_sort(candidates_.begin() + static_cast<std::ptrdiff_t>(first), candidates_.end(),
                         [](const TCandidate& a, const TCandidate& b) { return a.boxdistance < b.boxdistance; });
      }
    }
  start_.push_back(static_cast<uint32_t>(candidates_.size()));
}

int32_t TNearestColorGrid::NearestExcept(uint32_t colour, int32_t excluded) const {
  const int32_t cell = (Channel(colour, 0) >> cellshift_) + (Channel(colour, 8) >> cellshift_) * cells_ +
                       (Channel(colour, 16) >> cellshift_) * cells_ * cells_;
  int32_t best = -1, bestdistance = INT32_MAX;
  for (uint32_t k = start_[cell]; k < start_[cell + 1]; k++) {
    const TCandidate& candidate = candidates_[k];
    // No later candidate comes nearer than its box distance.
    if (candidate.boxdistance > bestdistance) break;
    if (candidate.index == excluded) continue;
    const int32_t d = Distance(colours_[candidate.index], colour);
    if (d < bestdistance || (d == bestdistance && candidate.index < best)) {
      best = candidate.index;
      bestdistance = d;
    }
  }
  return best;
}
