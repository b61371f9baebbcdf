#include "world/p_blockboxes.h"

#include <algorithm>
#include <limits>

#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"

namespace {

struct linebox_t {
  fixed_t box[4];
  int32_t line;
};

// Per cell: the first packed entry (cells + 1 of them), the box around the
// cell's lines after its first (empty: inside out, met by no box), and the
// entries. Every list leads with line 0, which would widen every cell's box
// to reach it: that entry is tested on its own.
int32_t* CellFirst = nullptr;
fixed_t (*CellBox)[4] = nullptr;
linebox_t* Entries = nullptr;
// The blockmap and lines the boxes were packed from: others are scanned
// plainly.
const int32_t* PackedFrom = nullptr;
int32_t PackedCells = 0;
const line_t* PackedLines = nullptr;

bool Packed() {
  return CellFirst && PackedFrom == BlockMapLump && PackedCells == BlockMapCells && PackedLines == Lines;
}

bool Meets(const fixed_t* a, const fixed_t* b) {
  return !(a[BOXRIGHT] <= b[BOXLEFT] || a[BOXLEFT] >= b[BOXRIGHT] || a[BOXTOP] <= b[BOXBOTTOM] ||
           a[BOXBOTTOM] >= b[BOXTOP]);
}

bool Inside(int32_t column, int32_t row) {
  return BlockMapLump && BlockThings && column >= 0 && row >= 0 && column < BlockMapWidth && row < BlockMapHeight;
}

const fixed_t* Filter = nullptr;
TBlockLineFunc Offered = nullptr;
bool OfferMeeting(line_t* line) { return !Meets(Filter, line->bbox) || Offered(line); }

// The entry's line to func when it meets the box and was not offered yet
// under this stamp; func's answer, true for the others.
bool Offer(const linebox_t& e, const fixed_t* box, TBlockLineFunc func) {
  if (!Meets(box, e.box)) return true;
  line_t* line = &Lines[e.line];
  if (line->validcount == checkstamp) return true;
  line->validcount = checkstamp;
  return func(line);
}

}  // namespace

void P_BuildBlockLineBoxes() {
  PackedFrom = nullptr;
  if (!BlockMapLump || BlockMapCells <= 0) return;
  int64_t total = 0;
  for (int32_t c = 0; c < BlockMapCells; c++)
    for (const int32_t* entry = BlockMapLump + BlockMap[c]; *entry != -1; entry++)
      if (*entry >= 0 && *entry < NumLines) total++;
  if (total >= std::numeric_limits<int32_t>::max() / static_cast<int64_t>(sizeof(linebox_t))) return;
  P_AllocLevelArray(BlockMapCells + 1, sizeof(int32_t), &CellFirst, "blockmap line box starts");
  P_AllocLevelArray(BlockMapCells, sizeof(fixed_t[4]), &CellBox, "blockmap cell boxes");
  P_AllocLevelArray(static_cast<int32_t>(std::max<int64_t>(total, 1)), sizeof(linebox_t), &Entries,
                    "blockmap line boxes");
  int32_t n = 0;
  for (int32_t c = 0; c < BlockMapCells; c++) {
    CellFirst[c] = n;
    fixed_t* cell = CellBox[c];
    cell[BOXTOP] = cell[BOXRIGHT] = std::numeric_limits<fixed_t>::min();
    cell[BOXBOTTOM] = cell[BOXLEFT] = std::numeric_limits<fixed_t>::max();
    for (const int32_t* entry = BlockMapLump + BlockMap[c]; *entry != -1; entry++) {
      if (*entry < 0 || *entry >= NumLines) continue;
      const line_t& line = Lines[*entry];
      linebox_t& e = Entries[n++];
      std::copy(line.bbox, line.bbox + 4, e.box);
      e.line = *entry;
      if (n == CellFirst[c] + 1) continue;
      cell[BOXTOP] = std::max(cell[BOXTOP], line.bbox[BOXTOP]);
      cell[BOXBOTTOM] = std::min(cell[BOXBOTTOM], line.bbox[BOXBOTTOM]);
      cell[BOXLEFT] = std::min(cell[BOXLEFT], line.bbox[BOXLEFT]);
      cell[BOXRIGHT] = std::max(cell[BOXRIGHT], line.bbox[BOXRIGHT]);
    }
  }
  CellFirst[BlockMapCells] = n;
  PackedFrom = BlockMapLump;
  PackedCells = BlockMapCells;
  PackedLines = Lines;
}

bool P_IterateBlockLinesMeeting(int32_t column, int32_t row, const fixed_t* box, TBlockLineFunc func) {
  if (!Inside(column, row)) return true;
  if (!Packed()) {
    Filter = box;
    Offered = func;
    return P_IterateBlockLines(column, row, OfferMeeting);
  }
  const int32_t cell = row * BlockMapWidth + column;
  const int32_t first = CellFirst[cell], end = CellFirst[cell + 1];
  if (first == end) return true;
  if (!Offer(Entries[first], box, func)) return false;
  if (!Meets(box, CellBox[cell])) return true;
  for (int32_t i = first + 1; i < end; i++)
    if (!Offer(Entries[i], box, func)) return false;
  return true;
}
