/*
 * Keeps the frame's visplanes, their column arrays and the openings store. R_ClearVisplanes starts
 * a frame; R_FindPlane then returns the record with a given look or makes one, and R_PlaneForRange
 * widens that record over new columns or splits off a second one when they are already taken.
 * Records are found through a small probed hash with a plain search behind it. Memory is kept
 * between frames and made again when the screen size changes, so pointers to it must not outlive
 * that.
 */
#include "render_soft/r_planes.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Base/i_error.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_3dfloorplanes.h"
#include "render_soft/r_planespans.h"
#include "render_soft/r_slopeplanes.h"
#include "world/p_allowance.h"

int16_t ceilingclip[MAXSCREENWIDTH];
int16_t floorclip[MAXSCREENWIDTH];
visplane_t visplanes[MAXVISPLANES];
int32_t numvisplanes = 0;

namespace {

struct TOpeningsBlock {
  std::unique_ptr<int16_t[]> entries;
  int32_t size = 0;
};

// Blocks are kept from frame to frame; a slice never moves once taken.
std::vector<TOpeningsBlock> openingblocks;
size_t openingblock = 0;
int32_t openingfill = 0;

// index may be at most one past the last block. A block of another size is replaced, which frees
// the slices handed out from it.
void MakeBlock(size_t index, int32_t size) {
  if (index == openingblocks.size()) openingblocks.emplace_back();
  TOpeningsBlock& block = openingblocks[index];
  if (block.size == size) return;
  block.entries = std::make_unique<int16_t[]>(static_cast<size_t>(size));
  block.size = size;
}

// A probe run goes straight on without wrapping; the extra slots are its room past the end.
constexpr int32_t PROBES = 16;
// Each slot 0 (empty) or a visplane index + 1.
uint32_t planehash[MAXVISPLANES + PROBES];

// The column arrays of records 0..highwater, kept from frame to frame and
// made for the frame width they were made at.
std::vector<std::unique_ptr<uint16_t[]>> planecolumns;
// The highest record that owns column arrays, -1 when none does.
int32_t highwater = -1;
int32_t columnswidth = 0;

// Column x is kept at index x + 1, which leaves a spare entry on either side of the screen.
void ResetColumns(visplane_t& pl) {
  std::fill_n(pl.top, columnswidth + 2, PLANEUNUSED);
  std::fill_n(pl.bottom, columnswidth + 2, uint16_t{0});
}

visplane_t* NextRecord(const char* failure) {
  if (numvisplanes == MAXVISPLANES) I_Error(failure);
  visplane_t& pl = visplanes[numvisplanes];
  // A record past the mark gets one allocation, split into top and bottom. Up to the mark the old
  // arrays are handed out with whatever they hold.
  if (numvisplanes > highwater) {
    columnswidth = ScreenWidth;
    planecolumns.push_back(std::make_unique<uint16_t[]>(static_cast<size_t>(columnswidth + 2) * 2));
    pl.top = planecolumns.back().get();
    pl.bottom = pl.top + columnswidth + 2;
    ResetColumns(pl);
    highwater = numvisplanes;
  }
  numvisplanes++;
  return &pl;
}

// Compares the same fields that HashOf mixes, so equal looks share a hash.
bool SameLook(const visplane_t& a, const visplane_t& b) {
  return a.height == b.height && a.picnum == b.picnum && a.xoffs == b.xoffs && a.yoffs == b.yoffs &&
         a.lightlevel == b.lightlevel && a.slopesector == b.slopesector && a.angle == b.angle &&
         a.anglex == b.anglex && a.angley == b.angley && a.renderflags == b.renderflags;
}

uint32_t HashOf(const visplane_t& l) {
  return R_PlaneHash(l.height, l.picnum, l.lightlevel, l.slopesector, l.xoffs, l.yoffs, l.renderflags, l.angle,
                     l.anglex, l.angley);
}

// The next record with look's look over columns minx..maxx; its own
// column arrays stay.
visplane_t* TakeRecord(const visplane_t& look, int32_t minx, int32_t maxx, const char* failure) {
  visplane_t* pl = NextRecord(failure);
  // Saved because copying look overwrites the pointers, and the record would lose its own arrays.
  uint16_t* top = pl->top;
  uint16_t* bottom = pl->bottom;
  *pl = look;
  pl->top = top;
  pl->bottom = bottom;
  pl->minx = minx;
  pl->maxx = maxx;
  return pl;
}

// The reversed bounds mean no columns yet: the first R_PlaneForRange finds no overlap and sets
// them to its start and stop.
visplane_t* NewPlane(const visplane_t& look) {
  return TakeRecord(look, viewwidth, -1, "R_FindPlane(): no more visplanes");
}

}  // namespace

int16_t* R_NewOpenings(int32_t count) {
  if (openingblocks.empty()) MakeBlock(0, std::max(1, ScreenWidth * ScreenHeight));
  // A slice must be contiguous, so the rest of a block that is too short is left unused and the
  // next block taken, sized for count if that is more than a screenful.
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
  // Opens each column fully: the clips stand just outside rows 0 to viewheight - 1.
  std::fill_n(floorclip, viewwidth, static_cast<int16_t>(viewheight));
  std::fill_n(ceilingclip, viewwidth, static_cast<int16_t>(-1));
  MakeBlock(0, std::max(1, ScreenWidth * ScreenHeight));
  openingblock = 0;
  openingfill = 0;
  std::fill(std::begin(planehash), std::end(planehash), 0u);
  if (columnswidth != ScreenWidth) R_FreeVisplaneData();
  numvisplanes = 0;
  R_ClearPlaneRowCache();
  R_ClearSlopePlanes();
  R_Clear3DFloorPlanes();
}

// Unsigned arithmetic wraps by definition, and the result is 0 to 65535. A height of 65536 with
// slopesector -1 and all else 0 hashes to 1.
uint32_t R_PlaneHash(fixed_t height, int32_t picnum, int32_t lightlevel, int32_t slopesector, fixed_t xoffs,
                     fixed_t yoffs, uint32_t renderflags, angle_t angle, fixed_t anglex, fixed_t angley) {
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  uint32_t v = renderflags * 3 + u(xoffs);
  v = v * 1296727u + u(yoffs);
  v = v * 1297139u + u(lightlevel) + u(height);
  v = (v * 233u + u(picnum)) * 3u + u(height / 65536) + (u(height) & 65535u);
  if (slopesector != -1) v += (u(slopesector) + 1) * 7u;
  if (angle != 0) v += angle + 2 * u(anglex) + 4 * u(angley);
  return v & 65535u;
}

visplane_t* R_FindPlane(fixed_t height, int32_t picnum, int32_t lightlevel, fixed_t xoffs, fixed_t yoffs,
                        uint32_t renderflags, bool floor, angle_t angle, fixed_t anglex, fixed_t angley,
                        slopeplane_t* slope, int32_t slopesector) {
  // One sky plane per side, whatever the sectors around it.
  if (picnum == skyflatnum || picnum < 0) {
    lightlevel = 0;
    // Heights 1 and 0 keep the floor sky and the ceiling sky as two separate planes.
    height = floor ? 1 : 0;
    slopesector = -1;
    xoffs = yoffs = 0;
    angle = 0;
    anglex = angley = 0;
    renderflags &= ~PLANE_SLOPED;
  }
  const visplane_t look{height, picnum, lightlevel, 0,     0,      xoffs, yoffs, renderflags,
                        slopesector, angle, anglex, angley, slope, nullptr, nullptr};
  const uint32_t hash = HashOf(look);
  uint32_t* empty = nullptr;
  for (uint32_t i = 0; i < PROBES; i++) {
    uint32_t& slot = planehash[hash + i];
    if (slot == 0) {
      visplane_t* pl = NewPlane(look);
      slot = static_cast<uint32_t>(pl - visplanes) + 1;
      return pl;
    }
    // An index beyond the records in use cannot be compared, so the plain search takes over.
    if (slot - 1 >= static_cast<uint32_t>(numvisplanes)) break;
    if (SameLook(visplanes[slot - 1], look)) return &visplanes[slot - 1];
  }
  // Without a hit in the probed slots all records are searched before a new one is made. The new
  // one takes a free slot of the run if there is one, and otherwise is found only by this search.
  for (int32_t i = 0; i < numvisplanes; i++)
    if (SameLook(visplanes[i], look)) return &visplanes[i];
  for (uint32_t i = 0; i < PROBES && !empty; i++)
    if (planehash[hash + i] == 0) empty = &planehash[hash + i];
  visplane_t* pl = NewPlane(look);
  if (empty) *empty = static_cast<uint32_t>(pl - visplanes) + 1;
  return pl;
}

// Only the overlap with the plane's present bounds can clash. For a plane over 10..50 and a range
// 40..60, columns 40..50 are tested: if unused the plane grows to 10..60, otherwise a new record
// covers 40..60.
visplane_t* R_PlaneForRange(visplane_t* pl, int32_t start, int32_t stop) {
  const int32_t low = std::max(start, pl->minx);
  const int32_t high = std::min(stop, pl->maxx);
  int32_t x = low;
  // Two columns at a time while two remain.
  for (; x + 1 <= high; x += 2)
    if ((pl->top[x + 1] & pl->top[x + 2]) != PLANEUNUSED) return R_CheckPlane(pl, start, stop);
  if (x <= high && pl->top[x + 1] != PLANEUNUSED) return R_CheckPlane(pl, start, stop);
  pl->minx = std::min(pl->minx, start);
  pl->maxx = std::max(pl->maxx, stop);
  return pl;
}

visplane_t* R_CheckPlane(visplane_t* pl, int32_t start, int32_t stop) {
  const visplane_t look = *pl;
  visplane_t* copy = TakeRecord(look, start, stop, "R_CheckPlane(): no more visplanes");
  // Replaces the first slot of the look, so the next R_FindPlane meets the newest record before
  // the older one.
  planehash[HashOf(look)] = static_cast<uint32_t>(copy - visplanes) + 1;
  return copy;
}

// Covers the records in use, so it has to run before numvisplanes is set back to 0.
void R_ResetVisplaneBounds() {
  for (int32_t i = 0; i < numvisplanes; i++) ResetColumns(visplanes[i]);
}

// The pointers are cleared along with the arrays they point into, and highwater -1 makes
// NextRecord allocate again at the present width.
void R_FreeVisplaneData() {
  for (int32_t i = 0; i <= highwater; i++) visplanes[i].top = visplanes[i].bottom = nullptr;
  planecolumns.clear();
  highwater = -1;
  numvisplanes = 0;
  columnswidth = ScreenWidth;
}
