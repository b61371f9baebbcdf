/*
 * Rasterises the level's lines into 128-unit cells and turns fixed-point offsets into cell
 * indices. P_LoadBlockMap drives it: P_CreateBlockMapLines measures the vertices, has AddLine put
 * each line into a TBlockLists, and writes one array of header, offsets and lists. The globals are
 * then set from that header, because packing the line boxes afterwards reads them. The builder
 * also sets the two limits that P_BlockMapX64 and P_BlockMapY64 depend on, so lookups belong after
 * a load.
 */
#include "world/p_blockmap.h"

#include <algorithm>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_fixed.h"
#include "world/p_blockboxes.h"
#include "world/p_level.h"

int32_t* BlockMapLump = nullptr;
int32_t* BlockMap = nullptr;
fixed_t BlockMapOrgX = 0;
fixed_t BlockMapOrgY = 0;
int32_t BlockMapWidth = 0;
int32_t BlockMapHeight = 0;
int32_t BlockMapCells = 0;
blockthings_t* BlockThings = nullptr;
int32_t BlockMapColumnLimit = -257;
int32_t BlockMapRowLimit = -257;

namespace {

// The cell lists while building: prepended entries chained per cell, and a
// per-cell stamp of the last line entered so no line is listed twice.
class TBlockLists {
 public:
  // Cells() already runs in this initialiser list, so width_ and height_ must stay declared ahead
  // of the vectors.
  TBlockLists(int32_t width, int32_t height)
      : width_(width), height_(height), head_(Cells(), -1), count_(Cells(), 0), stamp_(Cells(), 0) {}

  int64_t Cells() const { return int64_t{width_} * height_; }

  // Must come before the line's Add calls, which take both the entry and the duplicate stamp from
  // line_.
  void StartLine(int32_t line) { line_ = line; }

  // Column and row are not checked here, so callers must pass a cell inside the map. The stamp
  // holds line + 1, which lets 0 mean that no line has been entered. One stamp per cell is enough
  // because each line is finished before the next starts.
  void Add(int32_t column, int32_t row) {
    const size_t cell = static_cast<size_t>(row) * width_ + column;
    if (stamp_[cell] == line_ + 1) return;
    stamp_[cell] = line_ + 1;
    // The new entry links to the old head, so lines added in ascending order come out descending:
    // 3 then 7 is listed as 7, 3.
    entries_.push_back({line_, head_[cell]});
    head_[cell] = static_cast<int32_t>(entries_.size() - 1);
    count_[cell]++;
  }

  // The two extra words per cell are the leading 0 and the closing -1.
  int64_t TotalEntries() const { return static_cast<int64_t>(entries_.size()) + 2 * Cells(); }

  // Header, offsets and lists into out (sized by the caller).
  void Write(int32_t minx, int32_t miny, int32_t* out) const {
    out[0] = minx;
    out[1] = miny;
    out[2] = width_;
    out[3] = height_;
    const int64_t cells = Cells();
    // Offsets count words from the start of out. With 2 cells the first list begins at word 6; if
    // it holds 3 lines it takes 5 words and the second begins at 11.
    int32_t offset = static_cast<int32_t>(cells + 4);
    int32_t* list = out + offset;
    for (int64_t c = 0; c < cells; c++) {
      out[4 + c] = offset;
      *list++ = 0;
      for (int32_t e = head_[c]; e >= 0; e = entries_[e].next) *list++ = entries_[e].line;
      *list++ = -1;
      offset += count_[c] + 2;
    }
  }

 private:
  struct entry_t {
    int32_t line;
    int32_t next;
  };
  int32_t width_;
  int32_t height_;
  int32_t line_ = 0;
  std::vector<int32_t> head_;
  std::vector<int32_t> count_;
  std::vector<int32_t> stamp_;
  std::vector<entry_t> entries_;
};

// Axis a's grid lines a = amin + 128·k (k < acells) that the line meets
// between its ends: for each, f(k, cell across, a, b, b on a grid line) with
// b = b1 + db·(a - a1)/da truncated toward zero in 64 bits, when that cell
// lies inside the map.
template <class F>
void ForEachCrossing(int32_t amin, int32_t acells, int32_t alo, int32_t ahi, int32_t a1, int32_t da,
                     int32_t bmin, int32_t bcells, int32_t b1, int32_t db, F f) {
  // da must not be 0. The division truncates the distance from b1, not the final coordinate: b1 =
  // 10, db = -5, da = 2 one unit along gives 10 + (-2) = 8.
  for (int32_t k = 0; k < acells; k++) {
    const int32_t a = amin + MAPBLOCKUNITS * k;
    if (a < alo || a > ahi) continue;
    const auto b = static_cast<int32_t>(b1 + int64_t{db} * (a - a1) / da);
    const int32_t cell = (b - bmin) >> MAPBLOCKSHIFT;
    if (cell < 0 || cell > bcells - 1) continue;
    f(k, cell, a, b, ((b - bmin) & (MAPBLOCKUNITS - 1)) == 0);
  }
}

void AddLine(TBlockLists& lists, int32_t minx, int32_t miny, int32_t width, int32_t height, const line_t& line) {
  const int32_t x1 = line.Vertex1->x >> FRACBITS;
  const int32_t y1 = line.Vertex1->y >> FRACBITS;
  const int32_t x2 = line.Vertex2->x >> FRACBITS;
  const int32_t y2 = line.Vertex2->y >> FRACBITS;
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t lox = std::min(x1, x2), hix = std::max(x1, x2);
  const int32_t loy = std::min(y1, y2), hiy = std::max(y1, y2);
  // Negative when the line falls to the right or left-to-right order is reversed in one axis only.
  // Equal dx and dy give 0 and take neither diagonal branch: at a corner the cell before it is
  // already listed, through its own corner or the line's end.
  const int32_t signs = dx ^ dy;

  // The end cells go in first, since a line that crosses no grid line is listed by these two calls
  // alone.
  lists.Add((x1 - minx) >> MAPBLOCKSHIFT, (y1 - miny) >> MAPBLOCKSHIFT);
  lists.Add((x2 - minx) >> MAPBLOCKSHIFT, (y2 - miny) >> MAPBLOCKSHIFT);

  // Column crossings.
  if (dx != 0)
    ForEachCrossing(minx, width, lox, hix, x1, dx, miny, height, y1, dy,
                    [&](int32_t k, int32_t r, int32_t x, int32_t y, bool rowboundary) {
                      // A grid line belongs to the cell on its right, so column k - 1 is added
                      // separately, and only when the line really extends to the left of x.
                      lists.Add(k, r);
                      if (!rowboundary) {
                        if (k > 0 && lox < x) lists.Add(k - 1, r);
                      } else if (signs < 0) {
                        // A falling line through a corner touches four cells' meeting point. With
                        // the origin at 0, (64,192) to (192,64) meets (128,128): cell (1,1) is
                        // added for the touch, then (1,0) below and (0,1) to the left.
                        if (r > 0 && loy < y) lists.Add(k, r - 1);
                        if (k > 0 && lox < x) lists.Add(k - 1, r);
                      } else if (signs > 0) {
                        if (r > 0 && k > 0 && lox < x) lists.Add(k - 1, r - 1);
                      }
                    });
  // Row crossings.
  if (dy != 0)
    ForEachCrossing(miny, height, loy, hiy, y1, dy, minx, width, x1, dx,
                    [&](int32_t k, int32_t c, int32_t y, int32_t x, bool columnboundary) {
                      lists.Add(c, k);
                      if (!columnboundary) {
                        if (k > 0 && loy < y) lists.Add(c, k - 1);
                      } else if (signs < 0) {
                        if (k > 0 && loy < y) lists.Add(c, k - 1);
                        if (c > 0 && lox < x) lists.Add(c - 1, k);
                      } else if (dx == 0) {
                        // An upward vertical line also has positive signs, so this test must
                        // precede the diagonal branch, which would file it one column to the left.
                        if (k > 0 && loy < y) lists.Add(c, k - 1);
                      } else if (signs > 0) {
                        if (c > 0 && k > 0 && loy < y) lists.Add(c - 1, k - 1);
                      }
                    });
}

// With 300 cells the limit is -212, so index -213 becomes 299, the last column, while -1 stays
// negative and falls outside.
int32_t Limit(int32_t cells) { return cells >= 256 ? cells - 512 : -257; }

int32_t BlockIndex64(int64_t offset, int32_t limit) {
  int32_t v = M_Low32(offset >> 23);
  if (v <= limit) v &= 511;
  return v;
}

}  // namespace

void P_CreateBlockMapLines() {
  int32_t minx = 0, maxx = 0, miny = 0, maxy = 0;
  for (int32_t i = 0; i < NumVertexes; i++) {
    const int32_t x = Vertexes[i].x >> FRACBITS;
    const int32_t y = Vertexes[i].y >> FRACBITS;
    if (i == 0 || x < minx) minx = x;
    if (i == 0 || x > maxx) maxx = x;
    if (i == 0 || y < miny) miny = y;
    if (i == 0 || y > maxy) maxy = y;
  }
  // Adding a whole cell before the shift gives a vertex on the far edge a cell of its own: a span
  // of 0 makes 1 cell, a span of 128 makes 2.
  const int32_t width = (maxx - minx + MAPBLOCKUNITS) >> MAPBLOCKSHIFT;
  const int32_t height = (maxy - miny + MAPBLOCKUNITS) >> MAPBLOCKSHIFT;

  TBlockLists lists(width, height);
  for (int32_t i = 0; i < NumLines; i++) {
    lists.StartLine(i);
    AddLine(lists, minx, miny, width, height, Lines[i]);
  }
  const int64_t words = 4 + lists.Cells() + lists.TotalEntries();
  // Keeps the array's size in bytes within 32 bits, and with it the offsets and the narrowing cast
  // below.
  if (words > INT32_MAX / 4) I_Error("P_CreateBlockMapLines(): blockmap of %d x %d cells too large", width, height);
  P_AllocLevelArray(static_cast<int32_t>(words), sizeof(int32_t), &BlockMapLump, "blockmap words");
  lists.Write(minx, miny, BlockMapLump);
  BlockMapColumnLimit = Limit(width);
  BlockMapRowLimit = Limit(height);
}

void P_LoadBlockMap() {
  P_CreateBlockMapLines();
  BlockMap = BlockMapLump + 4;
  BlockMapOrgX = BlockMapLump[0] * FRACUNIT;
  BlockMapOrgY = BlockMapLump[1] * FRACUNIT;
  BlockMapWidth = BlockMapLump[2];
  BlockMapHeight = BlockMapLump[3];
  BlockMapCells = BlockMapWidth * BlockMapHeight;
  P_AllocLevelArray(BlockMapCells, sizeof(blockthings_t), &BlockThings, "blockmap cells");
  P_BuildBlockLineBoxes();
}

int32_t P_BlockMapX64(int64_t offset) { return BlockIndex64(offset, BlockMapColumnLimit); }

int32_t P_BlockMapY64(int64_t offset) { return BlockIndex64(offset, BlockMapRowLimit); }
