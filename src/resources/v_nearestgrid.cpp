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

TNearestColorGrid::TNearestColorGrid(const uint32_t* palette) {
  for (int32_t i = 0; i < 256; i++) colours_[i] = palette[i] & 0xFFFFFF;
  // A colour's third and later copies never win: the first copy does, or
  // the second when the first is excluded.
  bool useful[256];
  for (int32_t i = 0; i < 256; i++) {
    int32_t copies = 0;
    for (int32_t j = 0; j < i && copies < 2; j++) copies += colours_[j] == colours_[i];
    useful[i] = copies < 2;
  }
  const int32_t side = 1 << CELLSHIFT;
  start_.reserve(CELLS * CELLS * CELLS + 1);
  int32_t mindist[256];
  for (int32_t cell = 0; cell < CELLS * CELLS * CELLS; cell++) {
    const int32_t low[3] = {(cell % CELLS) * side, (cell / CELLS % CELLS) * side, (cell / CELLS / CELLS) * side};
    // The two smallest farthest distances of distinct entries: whatever the
    // colour in the box and whichever entry is excluded, the answer is no
    // farther than the second, so no entry nearer than it to the box is left out.
    int32_t best = INT32_MAX, second = INT32_MAX;
    for (int32_t i = 0; i < 256; i++) {
      int32_t nearest = 0, farthest = 0;
      for (int32_t axis = 0; axis < 3; axis++) {
        const int32_t v = Channel(colours_[i], 8 * axis), lo = low[axis], hi = low[axis] + side - 1;
        const int32_t inside = v < lo ? lo - v : v > hi ? v - hi : 0;
        const int32_t outside = std::max(v - lo, hi - v);
        nearest += inside * inside;
        farthest += outside * outside;
      }
      mindist[i] = nearest;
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
  start_.push_back(static_cast<uint32_t>(candidates_.size()));
}

int32_t TNearestColorGrid::NearestExcept(uint32_t colour, int32_t excluded) const {
  const int32_t cell = (Channel(colour, 0) >> CELLSHIFT) + (Channel(colour, 8) >> CELLSHIFT) * CELLS +
                       (Channel(colour, 16) >> CELLSHIFT) * CELLS * CELLS;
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
