#include "world/p_blockiter.h"

#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_maputl.h"
#include "world/p_mobjrecord.h"

namespace {

bool Inside(int32_t column, int32_t row) {
  return BlockMapLump && BlockThings && column >= 0 && row >= 0 && column < BlockMapWidth && row < BlockMapHeight;
}

}  // namespace

bool P_IterateBlockLines(int32_t column, int32_t row, TBlockLineFunc func) {
  if (!Inside(column, row)) return true;
  // The list's leading 0 is line 0 like any other entry.
  for (const int32_t* entry = BlockMapLump + BlockMap[row * BlockMapWidth + column]; *entry != -1; entry++) {
    if (*entry < 0 || *entry >= NumLines) continue;
    line_t* line = &Lines[*entry];
    if (line->validcount == checkstamp) continue;
    line->validcount = checkstamp;
    if (!func(line)) return false;
  }
  return true;
}

bool P_IterateBlockThings(int32_t column, int32_t row, TBlockThingFunc func) {
  if (!Inside(column, row)) return true;
  const blockthings_t& cell = BlockThings[row * BlockMapWidth + column];
  // The cell is read again after every call: an unlink swaps the last object
  // into the freed slot (which is then visited again) or frees the array.
  for (int32_t slot = 0; slot < cell.count;) {
    auto* mo = static_cast<mobj_t*>(cell.items[slot]);
    if (!func(mo)) return false;
    if (slot < cell.count && cell.items[slot] != mo) continue;
    slot++;
  }
  return true;
}

blockrange_t P_BlockRangeOfBox(const int32_t* box) {
  return {P_BlockMapX64(int64_t{box[BOXLEFT]} - BlockMapOrgX), P_BlockMapX64(int64_t{box[BOXRIGHT]} - BlockMapOrgX),
          P_BlockMapY64(int64_t{box[BOXBOTTOM]} - BlockMapOrgY), P_BlockMapY64(int64_t{box[BOXTOP]} - BlockMapOrgY)};
}
