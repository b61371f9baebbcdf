// Seg vertices that lie slightly off their linedef (from node builders that
// round split points) are moved onto it, so walls meet without gaps.
#include <cstddef>
#include <vector>

#include "world/p_grouplines.h"
#include "world/p_level.h"

namespace {

// num / den rounded to nearest, ties to even; den > 0.
int64_t RoundedQuotient(__int128 num, __int128 den) {
  __int128 q = num / den;
  __int128 r = num % den;
  if (r < 0) {
    q -= 1;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q & 1))) q += 1;
  return static_cast<int64_t>(q);
}

void Project(vertex_t& v, const line_t& line) {
  // From the vertices: dx and dy wrap on lines longer than 32767 units.
  const int64_t a = (int64_t{line.Vertex2->x} - line.Vertex1->x) / FRACUNIT;
  const int64_t b = (int64_t{line.Vertex2->y} - line.Vertex1->y) / FRACUNIT;
  const __int128 s = a * a;
  const __int128 t = b * b;
  const __int128 p = a * b;
  if (s + t == 0) return;
  const int64_t lx = line.Vertex1->x;
  const int64_t ly = line.Vertex1->y;
  const int64_t x = v.x;
  const int64_t y = v.y;
  const int64_t nx = RoundedQuotient(s * x + t * lx + p * (y - ly), s + t);
  const int64_t ny = RoundedQuotient(t * y + s * ly + p * (x - lx), s + t);
  v.x = static_cast<fixed_t>(static_cast<uint32_t>(nx));
  v.y = static_cast<fixed_t>(static_cast<uint32_t>(ny));
}

}  // namespace

void P_RemoveSlimeTrails() {
  std::vector<uint8_t> moved(static_cast<size_t>(NumVertexes), 0);
  for (int32_t i = 0; i < NumSegs; i++) {
    const seg_t& seg = Segs[i];
    const line_t* line = seg.linedef;
    if (seg.miniseg || !line || line->dx == 0 || line->dy == 0) continue;
    for (vertex_t* v : {seg.Vertex1, seg.Vertex2}) {
      const ptrdiff_t index = v - Vertexes;
      // Vertices outside the table (none of the loaded map's) are left alone.
      if (index < 0 || index >= NumVertexes || moved[static_cast<size_t>(index)]) continue;
      moved[static_cast<size_t>(index)] = 1;
      if (v != line->Vertex1 && v != line->Vertex2) Project(*v, *line);
    }
  }
}
