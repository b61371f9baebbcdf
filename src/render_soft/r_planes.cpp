#include "render_soft/r_planes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "render_soft/core/r_view.h"

int16_t ceilingclip[MAXSCREENWIDTH];
int16_t floorclip[MAXSCREENWIDTH];

namespace {

struct TOpeningsBlock {
  std::unique_ptr<int16_t[]> entries;
  int32_t size = 0;
};

// Blocks are kept from frame to frame; a slice never moves once taken.
std::vector<TOpeningsBlock> openingblocks;
size_t openingblock = 0;
int32_t openingfill = 0;

void MakeBlock(size_t index, int32_t size) {
  if (index == openingblocks.size()) openingblocks.emplace_back();
  TOpeningsBlock& block = openingblocks[index];
  if (block.size == size) return;
  block.entries = std::make_unique<int16_t[]>(static_cast<size_t>(size));
  block.size = size;
}

}  // namespace

int16_t* R_NewOpenings(int32_t count) {
  if (openingblocks.empty()) MakeBlock(0, std::max(1, ScreenWidth * ScreenHeight));
  if (openingfill + count > openingblocks[openingblock].size) {
    openingblock++;
    const int32_t size = std::max(count, ScreenWidth * ScreenHeight);
    if (openingblock == openingblocks.size() || openingblocks[openingblock].size < count)
      MakeBlock(openingblock, size);
    openingfill = 0;
  }
  int16_t* slice = openingblocks[openingblock].entries.get() + openingfill;
  openingfill += count;
  return slice;
}

void R_ClearVisplanes() {
  std::fill_n(floorclip, viewwidth, static_cast<int16_t>(viewheight));
  std::fill_n(ceilingclip, viewwidth, static_cast<int16_t>(-1));
  MakeBlock(0, std::max(1, ScreenWidth * ScreenHeight));
  openingblock = 0;
  openingfill = 0;
}

visplane_t* R_FindPlane(fixed_t, int32_t, int32_t, fixed_t, fixed_t, uint32_t, bool, angle_t, fixed_t, fixed_t,
                        slopeplane_t*, int32_t) {
  return nullptr;
}

visplane_t* R_PlaneForRange(visplane_t* pl, int32_t, int32_t) { return pl; }
visplane_t* R_CheckPlane(visplane_t* pl, int32_t, int32_t) { return pl; }

void R_DrawVisplanes() {}
void R_ResetVisplaneBounds() {}
