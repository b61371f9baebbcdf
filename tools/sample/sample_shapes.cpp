/*
 * Draws small pictures by testing pixel centres against shapes measured in sixteenths of a pixel.
 * Craft and Dart pass their points through Project, sort by depth and paint back to front with
 * Triangle and Disc, so later drawing covers earlier. Burst, Puff, Chunk and Wrecked get their
 * raggedness from a TRandom local to the call: changing the number or order of draws changes the
 * picture for a given seed.
 */
#include "sample_shapes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Twice the signed area of the three points' triangle: zero on the line, with the sign telling the
// side. Widening before multiplying keeps the products within range.
int64_t Edge(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t x, int32_t y) {
  return int64_t(bx - ax) * (y - ay) - int64_t(by - ay) * (x - ax);
}

// A craft point on the canvas in sixteenths of a pixel, and its nearness to
// the viewer.
struct TProjected {
  int32_t x, y, z;
};
// A greater z is nearer. At view 0 forward goes wholly into z; at view 4 it goes into negative x,
// the screen's left.
TProjected Project(const TCanvas& c, int32_t forward16, int32_t left16, int32_t up16, int32_t view, int32_t tilt) {
  const int32_t s = Sin16(view), co = Cos16(view);
  const int32_t x = (-forward16 * s + left16 * co) / 1024;
  const int32_t z = (forward16 * co + left16 * s) / 1024;
  // Seen from above: nearer points sit lower.
  return {c.w * 8 + x, c.h * 8 - up16 * 15 / 16 + z * tilt / 8, z};
}

int32_t SquareRoot(int32_t n) {
  int32_t r = 0;
  while ((r + 1) * (r + 1) <= n) r++;
  return r;
}

}  // namespace

int32_t Sin16(int32_t k) {
  // The mask wraps negative turns too: -1 becomes 15 and gives -392.
  static const int32_t kSin[16] = {0, 392, 724, 946, 1024, 946, 724, 392, 0, -392, -724, -946, -1024, -946, -724, -392};
  return kSin[k & 15];
}
int32_t Cos16(int32_t k) { return Sin16(k + 4); }

void Triangle(TCanvas& c, int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py, uint8_t colour) {
  const int64_t area = Edge(ax, ay, bx, by, px, py);
  if (area == 0) return;
  const int32_t x0 = std::max(0, std::min({ax, bx, px}) / 16), x1 = std::min(c.w - 1, std::max({ax, bx, px}) / 16);
  const int32_t y0 = std::max(0, std::min({ay, by, py}) / 16), y1 = std::min(c.h - 1, std::max({ay, by, py}) / 16);
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) {
      const int32_t sx = x * 16 + 8, sy = y * 16 + 8;
      const int64_t e0 = Edge(ax, ay, bx, by, sx, sy), e1 = Edge(bx, by, px, py, sx, sy), e2 = Edge(px, py, ax, ay, sx, sy);
      // Corners may wind either way, so the signs are matched to that of the whole area. Zero
      // counts as inside, which leaves no gap between triangles sharing an edge.
      if (area > 0 ? e0 >= 0 && e1 >= 0 && e2 >= 0 : e0 <= 0 && e1 <= 0 && e2 <= 0) c.Set(x, y, colour);
    }
}

void Ring(TCanvas& c, int32_t cx, int32_t cy, int32_t inner, int32_t outer, uint8_t colour) {
  for (int32_t y = std::max(0, (cy - outer) / 16); y <= std::min(c.h - 1, (cy + outer) / 16); y++)
    for (int32_t x = std::max(0, (cx - outer) / 16); x <= std::min(c.w - 1, (cx + outer) / 16); x++) {
      const int64_t dx = x * 16 + 8 - cx, dy = y * 16 + 8 - cy, d2 = dx * dx + dy * dy;
      // The outer bound is exclusive and the inner one inclusive, so a ring fits round a disc of
      // its inner radius without overlap.
      if (d2 < int64_t(outer) * outer && d2 >= int64_t(inner) * inner) c.Set(x, y, colour);
    }
}
void Disc(TCanvas& c, int32_t cx, int32_t cy, int32_t radius, uint8_t colour) { Ring(c, cx, cy, 0, radius, colour); }

void Craft(TCanvas& c, const std::vector<TCraftFace>& faces, int32_t view) {
  struct TDrawn {
    TProjected a, b, p;
    uint8_t colour;
    int32_t depth;
  };
  std::vector<TDrawn> drawn;
  for (const TCraftFace& f : faces) {
    auto project = [&](const TCraftPoint& q) { return Project(c, q.forward * 16, q.left * 16, q.up * 16, view, 5); };
    const TProjected a = project(f.a), b = project(f.b), p = project(f.p);
    // The sum orders faces as their average depth would, without a rounding division.
    drawn.push_back({a, b, p, f.colour, a.z + b.z + p.z});
  }
  // Stable, so faces of equal depth keep their list order and the later one ends on top.
  std::stable_sort(drawn.begin(), drawn.end(), [](const TDrawn& l, const TDrawn& r) { return l.depth < r.depth; });
  for (const TDrawn& d : drawn) Triangle(c, d.a.x, d.a.y, d.b.x, d.b.y, d.p.x, d.p.y, d.colour);
}

void Dart(TCanvas& c, const TDart& dart, int32_t view) {
  struct TSpot {
    TProjected at;
    int32_t radius;
    uint8_t colour;
  };
  std::vector<TSpot> spots;
  // Half-pixel steps from the tail's end to the nose's.
  for (int32_t f = -dart.length * 8; f <= dart.length * 8; f += 8) {
    // For length 12, f runs from -96 to 96: the tail lies below -48 and the nose above 48.
    const bool nose = f > dart.length * 8 - 48, tail = f < -dart.length * 4;
    spots.push_back({Project(c, f, 0, 0, view, dart.tilt), tail ? dart.radius * 3 / 2 : dart.radius,
                     nose ? dart.nose : tail ? dart.tail : dart.body});
  }
  std::stable_sort(spots.begin(), spots.end(), [](const TSpot& l, const TSpot& r) { return l.at.z < r.at.z; });
  for (const TSpot& s : spots) Disc(c, s.at.x, s.at.y, s.radius, s.colour);
}

TCanvas Burst(int32_t side, int32_t step, int32_t steps, uint8_t hot, uint8_t cool, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(side, side, kClear);
  const int32_t m = side * 8, last = std::max(steps - 1, 1);
  // With side 32 and 5 steps, radius grows from 102 to 243 while core shrinks from 51 to 24.
  // Keeping last at 1 or more lets a single-step burst divide.
  const int32_t radius = m * (40 + 55 * step / last) / 100, core = radius * (steps - step) / (2 * steps);
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t jitter = r.Below(radius / 3 + 1);
      const int64_t dx = x * 16 + 8 - m, dy = y * 16 + 8 - m, d2 = dx * dx + dy * dy;
      if (d2 >= int64_t(radius - jitter) * (radius - jitter)) continue;
      c.Set(x, y, d2 < int64_t(core) * core ? static_cast<uint8_t>(hot + 15 - 6 * step / steps)
                                            : static_cast<uint8_t>(cool + 12 - 10 * step / steps));
    }
  return c;
}

void Puff(TCanvas& c, int32_t cx, int32_t cy, int32_t radius, uint8_t ramp, int32_t shade, uint32_t seed) {
  TRandom r{seed};
  const int32_t outer = radius * 16;
  for (int32_t y = std::max(0, cy - radius); y <= std::min(c.h - 1, cy + radius); y++)
    for (int32_t x = std::max(0, cx - radius); x <= std::min(c.w - 1, cx + radius); x++) {
      // Only pixels on the canvas take a draw, so clipping a puff also changes its ragged rim.
      const int32_t jitter = r.Below(outer / 4 + 1);
      const int64_t dx = (x - cx) * 16, dy = (y - cy) * 16, d2 = dx * dx + dy * dy;
      if (d2 >= int64_t(outer - jitter) * (outer - jitter)) continue;
      // The shade drops by 0 to 3 toward the rim, and stops at the ramp's first colour.
      c.Set(x, y, static_cast<uint8_t>(ramp + std::max<int64_t>(shade - 4 * d2 / (int64_t(outer) * outer), 0)));
    }
}

TCanvas Chunk(int32_t side, uint8_t ramp, uint32_t seed) {
  TRandom r{seed};
  TCanvas c(side, side, kClear);
  const int32_t m = side * 8;
  static const int32_t kCorners[7] = {0, 3, 5, 8, 11, 13, 16};
  int32_t px = 0, py = 0, fx = 0, fy = 0;
  for (int32_t i = 0; i < 7; i++) {
    // For side 16, m is 128 and lengths run from 42 to 118, inside the canvas. The side must be at
    // least 2, or the range is not positive.
    const int32_t length = m / 3 + r.Below(m * 2 / 3 - 8);
    const int32_t x = m + Cos16(kCorners[i]) * length / 1024, y = m + Sin16(kCorners[i]) * length / 1024;
    if (i == 0) fx = x, fy = y;
    const bool closing = i == 6;
    const int32_t shade = r.Below(8);
    // The first corner only starts the fan. The seventh points the same way, so the first replaces
    // it to close the outline.
    if (i > 0) Triangle(c, m, m, px, py, closing ? fx : x, closing ? fy : y, static_cast<uint8_t>(ramp + 5 + shade));
    px = x, py = y;
  }
  return c;
}

TCanvas Wrecked(TCanvas c, uint32_t seed) {
  TRandom r{seed};
  for (uint8_t& v : c.px) {
    if (v == kClear) continue;
    const int32_t roll = r.Below(12);
    // One roll in twelve makes a hole and two give colour 6; the rest halve the low four bits
    // within the same ramp, so 0x4b becomes 0x45.
    v = roll == 0 ? kClear : roll < 3 ? uint8_t(6) : static_cast<uint8_t>((v & 0xf0) + (v & 0x0f) / 2);
  }
  return c;
}

TCanvas Turned(const TCanvas& c, int32_t k) {
  const int32_t side = SquareRoot(c.w * c.w + c.h * c.h) + 1;
  TCanvas out(side, side, kClear);
  const int32_t s = Sin16(k), co = Cos16(k);
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      const int32_t dx = x * 16 + 8 - side * 8, dy = y * 16 + 8 - side * 8;
      // Turns each output pixel back to its source, so rounding leaves no holes in the result.
      const int32_t sx = (dx * co + dy * s) / 1024 + c.w * 8, sy = (dy * co - dx * s) / 1024 + c.h * 8;
      if (sx >= 0 && sy >= 0 && sx < c.w * 16 && sy < c.h * 16) out.Set(x, y, c.Get(sx / 16, sy / 16));
    }
  return out;
}
