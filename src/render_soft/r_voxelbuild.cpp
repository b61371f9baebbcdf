/*
 * Groups the cells of a voxel grid into runs of one palette colour per vertical column, at full
 * detail and in blocks of 2 and 3 cells. VX_BuildVoxelFrame gathers each column from the top down,
 * VX_BuildColumnRuns appends its runs to the level's storage and links them, and the head is then
 * placed and registered. Once a level has its columns, they are sorted into its drawing orders.
 * One colour matcher serves all levels, so colours met at one level can be reused at the next.
 */
#include "render_soft/r_voxelbuild.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "Base/m_fixed.h"
#include "Base/r_angles.h"
#include "resources/v_nearestcolor.h"

namespace {

struct TOrderPoint {
  int32_t px, pz;
};
// These points share the centred coordinates of gx and gz and go round the model in 45-degree
// steps, so order k starts with the columns on the side of point k.
constexpr std::array<TOrderPoint, VOXEL_ORDERS> orderpoints = {
    {{0, 256}, {-256, 256}, {-256, 0}, {-256, -256}, {0, -256}, {256, -256}, {256, 0}, {256, 256}}};

// Per channel Round(sum / count) of the filled cells, capped at 255; 0 when
// every cell is empty.
uint32_t AverageColor(std::span<const uint32_t> cells) {
  int64_t r = 0, g = 0, b = 0, count = 0;
  for (const uint32_t c : cells) {
    // Zero means empty, so such a cell neither darkens the average nor counts in it: 0x640000 and
    // 0 average to 0x640000.
    if (c == 0) continue;
    r += (c >> 16) & 0xFF;
    g += (c >> 8) & 0xFF;
    b += c & 0xFF;
    count++;
  }
  if (count == 0) return 0;
  const auto channel = [count](int64_t sum) {
    return static_cast<uint32_t>(std::min<int64_t>(M_RoundExtended(static_cast<long double>(sum) / count), 255));
  };
  return channel(r) << 16 | channel(g) << 8 | channel(b);
}

// The column shortened to n div step entries, each the average of `step`
// entries; the last one takes the rest.
std::vector<uint32_t> Shorten(std::span<const uint32_t> entries, int32_t step) {
  // With 8 entries and step 3, count is 2: the first output averages entries 0 to 2 and the second
  // entries 3 to 7. Fewer entries than the step give an empty column.
  const size_t count = entries.size() / static_cast<size_t>(step);
  std::vector<uint32_t> out(count);
  for (size_t i = 0; i < count; i++) {
    const size_t first = i * static_cast<size_t>(step);
    const size_t length = i + 1 == count ? entries.size() - first : static_cast<size_t>(step);
    out[i] = AverageColor(entries.subspan(first, length));
  }
  return out;
}

// The head of a column at grid column (x, z).
void PlaceHead(voxelrun_t& head, int32_t x, int32_t z, int32_t n, fixed_t scale) {
  // Subtracting n / 2 puts the model's axis at 0: for n = 5 the grid columns 0..4 become -2..2.
  head.gx = x - n / 2;
  head.gz = z - n / 2;
  head.scale = scale;
  head.x = static_cast<fixed_t>(static_cast<uint32_t>(static_cast<int64_t>(head.gx) * scale));
  head.y = static_cast<fixed_t>(static_cast<uint32_t>(static_cast<int64_t>(head.gz) * scale));
  head.angle = R_PointToAngle2(0, 0, head.x, head.y);
}

// A null head, from a column without runs, is ignored, which keeps count equal to the size of
// columns.
void AddColumn(voxellevel_t& level, voxelrun_t* head) {
  if (!head) return;
  level.columns.push_back(head);
  level.count++;
}

// One averaged column from the columns (x - i div k, z - i mod k), i < k x k,
// when any of them holds a cell.
void AddAveragedColumn(voxellevel_t& level, const TVoxelGrid& grid, int32_t x, int32_t z, int32_t k,
                       fixed_t scale, TVoxelColorMatcher& colors) {
  bool any = false;
  for (int32_t i = 0; i < k * k && !any; i++) any = !grid.ColumnEmpty(x - i / k, z - i % k);
  if (!any) return;
  std::vector<uint32_t> column(static_cast<size_t>(grid.n));
  std::vector<uint32_t> cells(static_cast<size_t>(k * k));
  for (int32_t h = 0; h < grid.n; h++) {
    for (int32_t i = 0; i < k * k; i++) cells[static_cast<size_t>(i)] = grid.At(x - i / k, h, z - i % k);
    column[static_cast<size_t>(h)] = AverageColor(cells);
  }
  // The column still has n heights here and is averaged only across x and z; VX_BuildColumnRuns
  // then shortens it vertically by the same step.
  voxelrun_t* head = VX_BuildColumnRuns(level, column, k, grid.n, colors);
  if (head) PlaceHead(*head, x, z, grid.n, scale);
  AddColumn(level, head);
}

// Takes the head farthest from the axis and adds one map unit before rounding. The cap at 0x7FFF
// keeps the shifted result within a fixed_t; a level without columns gives a radius of 1.
fixed_t FrameRadius(const voxellevel_t& level) {
  double d = 0;
  for (const voxelrun_t* head : level.columns) {
    const double x = FixedToDouble(head->x), y = FixedToDouble(head->y);
    d = std::max(d, x * x + y * y);
  }
  const int64_t units = std::min<int64_t>(M_RoundExtended(std::sqrt(d) + 1.0), 0x7FFF);
  return static_cast<fixed_t>(units << FRACBITS);
}

}  // namespace

TVoxelColorMatcher::TVoxelColorMatcher(const uint32_t* palette) : palette_(palette) {}

// A one-entry-per-slot cache: the product wraps to 32 bits and its top 12 bits pick one of the
// 4096 slots, where a colliding colour replaces the old one. Colour 0 equals the mark of an unused
// slot, so callers must pass filled cells only.
int32_t TVoxelColorMatcher::Index(uint32_t color) {
  const size_t slot = (color * 2654435761u) >> 20 & (kSlots - 1);
  if (colors_[slot] != color) {
    colors_[slot] = color;
    indexes_[slot] = static_cast<uint8_t>(V_NearestColorIndex(palette_, color, 1, 255));
  }
  return indexes_[slot];
}

voxelrun_t* VX_BuildColumnRuns(voxellevel_t& level, std::span<const uint32_t> entries, int32_t step,
                               int32_t gridsize, TVoxelColorMatcher& colors) {
  std::vector<uint32_t> shortened;
  if (step > 1) {
    shortened = Shorten(entries, step);
    entries = shortened;
  }
  const size_t first = level.runs.size();
  const auto count = static_cast<int32_t>(entries.size());
  for (int32_t i = 0; i < count;) {
    if (entries[static_cast<size_t>(i)] == 0) {
      i++;
      continue;
    }
    const int32_t index = colors.Index(entries[static_cast<size_t>(i)]);
    int32_t j = i + 1;
    // Cells are joined by palette index, not by exact colour, so neighbouring shades that match
    // the same entry become one run. An empty cell ends the run.
    while (j < count && entries[static_cast<size_t>(j)] != 0 &&
           colors.Index(entries[static_cast<size_t>(j)]) == index)
      j++;
    voxelrun_t& run = level.runs.emplace_back();
    // Positions are scaled back to full-detail units, so all levels share one height scale: at
    // step 2, shortened entries 3 to 5 give start 6 and length 6.
    run.start = static_cast<uint16_t>(i * step);
    run.length = static_cast<uint16_t>((j - i) * step);
    run.startfrac = run.start << FRACBITS;
    run.lengthfrac = run.length << FRACBITS;
    run.gridheight = gridsize << FRACBITS;
    run.top = run.gridheight - run.startfrac;
    run.colorindex = static_cast<uint8_t>(index);
    run.color = entries[static_cast<size_t>(i)];
    i = j;
  }
  if (level.runs.size() == first) return nullptr;
  int32_t longest = 0;
  // Links, gaps and the longest length need the finished column, hence the second pass. It begins
  // at first, so the runs of earlier columns in the same storage stay untouched.
  for (size_t r = first; r < level.runs.size(); r++) longest = std::max<int32_t>(longest, level.runs[r].length);
  for (size_t r = first; r < level.runs.size(); r++) {
    voxelrun_t& run = level.runs[r];
    const bool last = r + 1 == level.runs.size();
    run.next = last ? nullptr : &level.runs[r + 1];
    run.gapabove = r == first || run.start > level.runs[r - 1].start + level.runs[r - 1].length;
    run.gapbelow = last || run.next->start > run.start + run.length;
    run.longest = longest;
  }
  return &level.runs[first];
}

// Computes the squared distances once per order, sorts column indexes by them, and then resolves
// the indexes to head pointers for the drawer. The indexes are 16 bits wide, so a level must not
// exceed 65536 columns.
void VX_BuildColumnOrders(voxellevel_t& level) {
  for (int32_t k = 0; k < VOXEL_ORDERS; k++) {
    const TOrderPoint p = orderpoints[static_cast<size_t>(k)];
    std::vector<int32_t> keys(level.columns.size());
    for (size_t i = 0; i < keys.size(); i++) {
      const int32_t dx = p.px - level.columns[i]->gx, dz = p.pz - level.columns[i]->gz;
      keys[i] = dx * dx + dz * dz;
    }
    std::vector<uint16_t>& order = level.orders[static_cast<size_t>(k)];
    order.resize(level.columns.size());
    std::iota(order.begin(), order.end(), uint16_t{0});
    std::sort(order.begin(), order.end(), [&keys](uint16_t a, uint16_t b) {
      return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
    });
    std::vector<voxelrun_t*>& ordered = level.ordered[static_cast<size_t>(k)];
    ordered.clear();
    for (const uint16_t i : order) ordered.push_back(level.columns[i]);
  }
}

std::unique_ptr<voxelframe_t> VX_BuildVoxelFrame(const TVoxelGrid& grid, fixed_t scale, const uint32_t* palette) {
  auto frame = std::make_unique<voxelframe_t>();
  auto colors = std::make_unique<TVoxelColorMatcher>(palette);
  const int32_t n = grid.n;
  voxellevel_t& full = frame->levels[0];
  full.step = 1;
  std::vector<uint32_t> column(static_cast<size_t>(n));
  for (int32_t x = 0; x < n; x++)
    for (int32_t z = 0; z < n; z++) {
      if (grid.ColumnEmpty(x, z)) continue;
      for (int32_t h = 0; h < n; h++) column[static_cast<size_t>(h)] = grid.At(x, h, z);
      voxelrun_t* head = VX_BuildColumnRuns(full, column, 1, n, *colors);
      if (head) PlaceHead(*head, x, z, n, scale);
      AddColumn(full, head);
    }
  frame->radius = FrameRadius(full);
  for (int32_t k = 2; k <= VOXEL_LEVELS; k++) {
    voxellevel_t& level = frame->levels[static_cast<size_t>(k - 1)];
    level.step = k;
    // Each x and z is the highest corner of a k by k block that reaches back k - 1 cells, so the
    // loops start at k - 1 to stay inside the grid. With n = 8 and k = 3 they take 2 and 5.
    for (int32_t x = k - 1; x < n; x += k)
      for (int32_t z = k - 1; z < n; z += k) AddAveragedColumn(level, grid, x, z, k, scale, *colors);
  }
  for (voxellevel_t& level : frame->levels) VX_BuildColumnOrders(level);
  return frame;
}
