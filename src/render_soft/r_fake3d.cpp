/*
 * Re-samples a finished flat view so that it looks tilted: each screen row is filled from a
 * stretched part of another row, as tables cached per look direct. The pitch cosines worked out at
 * start-up give both the zoom and these tables. A request for a changed look or view size builds
 * its table on a helper thread or at once, the clip setup installs its limits, and the stretch
 * rewrites the rows once they are drawn. The steps share the slots, the current look and the
 * row-used pointer, so ReadySlot and the shutdown wait for the builder before they touch a slot.
 */
#include "render_soft/r_fake3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_fixed.h"
#include "Base/mt_threads.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_masked.h"
#include "render_soft/r_planes.h"
#include "render_soft/r_viewbuffer.h"
#include "world/p_player.h"

namespace {

// Indexed by look - FAKE3DMINLOOK, so look 0 sits at entry 1760.
std::array<double, FAKE3DLOOKS> pitchcosine;
// One slot per look, allocated on first use and then kept, so coming back to a look at the same
// view size costs no rebuild.
std::array<std::unique_ptr<fake3dslot_t>, FAKE3DLOOKS> slots;

// The look whose tables the frame uses (0: none) and the last request.
int32_t currentlook = 0;
int32_t requestlook = 0, requestwidth = -1, requestheight = -1;
// Points into the rowused array of a slot, so it must be cleared or set again whenever that slot
// is freed or rebuilt. Null means that every row counts as shown.
const uint8_t* currentrowused = nullptr;

// The helpers: the table builder and one stretch half per depth.
std::unique_ptr<TDThread> builder, half8, half32;
// True from Activate until the matching Wait. The calling thread alone changes it; the builder
// never does.
bool building = false;
struct TBuild {
  int32_t look, width, height;
} build;
// One buffer per half, because both halves may be stretched at the same time.
std::vector<uint8_t> rowbuffer8[2];
std::vector<uint32_t> rowbuffer32[2];

bool FakeLookOn() { return usefake3d && zaxisshift; }

// Looks outside the covered range share the end slots: -2000 is clamped to -1760 and gives index
// 0.
int32_t SlotIndex(int32_t look) { return std::clamp(look, FAKE3DMINLOOK, FAKE3DMAXLOOK) - FAKE3DMINLOOK; }

int32_t RoundToInt(double v) { return M_Low32(M_RoundExtended(v)); }

// The pitch of each look lies on the circle through three (look, angle)
// points; of its two points at a look the one within the pitch range.
void BuildPitchCosines() {
  const double x1 = FAKE3DMINLOOK, y1 = -55 * std::numbers::pi / 270;
  const double x2 = 0, y2 = 0;
  const double x3 = FAKE3DMAXLOOK, y3 = 45 * std::numbers::pi / 180;
  // Zero when the three points lie on one line and no circle passes through them. All cosines then
  // become 1, which means no zoom.
  const double d = 2 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  if (d == 0) {
    pitchcosine.fill(1.0);
    return;
  }
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  const double r2 = (x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy);
  for (int32_t i = 0; i < FAKE3DLOOKS; i++) {
    const double dx = FAKE3DMINLOOK + i - cx;
    const double root = std::sqrt(std::max(0.0, r2 - dx * dx));
    // The slack of 0.001 keeps rounding from rejecting the end points themselves.
    const double low = y1 - 0.001, high = y3 + 0.001;
    const double a = cy + root;
    const double pitch = a >= low && a <= high ? a : cy - root;
    // Look 1440 stands for 45 degrees: its cosine 0.707 gives a zoom of 2 - 0.707 = 1.293.
    pitchcosine[i] = std::cos(pitch);
  }
}

fake3dslot_t& SlotOf(int32_t look) {
  auto& slot = slots[SlotIndex(look)];
  if (!slot) slot = std::make_unique<fake3dslot_t>();
  return *slot;
}

// Only marks the slots stale. Their memory stays for the next build, which sizes the arrays anew.
void InvalidateSlots() {
  for (auto& slot : slots)
    if (slot) slot->valid = false;
}

int BuildJob(void*) {
  R_Fake3DBuildSlot(SlotOf(build.look), build.look, build.width, build.height);
  return 0;
}

// The builder writes only its slot; nothing reads a slot while it runs.
void WaitForBuilder() {
  // Returns at once when no build is pending, so callers may wait as often as they like.
  if (!building) return;
  building = false;
  builder->Wait();
}

// The tables of the look for the current view, built here when missing.
const fake3dslot_t& ReadySlot(int32_t look) {
  WaitForBuilder();
  fake3dslot_t& slot = SlotOf(look);
  // The size check catches a table built for another view even when nothing has invalidated it.
  // The result can still be invalid, for look 0 for instance, so callers test valid.
  if (!slot.valid || static_cast<int32_t>(slot.sourcerow.size()) != viewheight ||
      static_cast<int32_t>(slot.cliprow.size()) != viewwidth)
    R_Fake3DBuildSlot(slot, look, viewwidth, viewheight);
  return slot;
}

// Screen rows of the looking-down ranges: margin M shrinking to 0 over the
// last j rows; the rows above repeat the first of them.
void DownRanges(fake3dslot_t& s, int32_t w, int32_t j, int32_t k, int32_t m) {
  s.leftmargin = m;
  s.rightmargin = 0;
  const int32_t right0 = w - m - 1;
  for (int32_t p = 0; p < j; p++) {
    const int32_t row = k + p;
    s.leftcolumn[row] = std::max(0, RoundToInt(double(p) * -m / j + m));
    s.rightcolumn[row] = std::min(w - 1, RoundToInt(double(p) * ((w - 1) - right0) / j + right0));
  }
  for (int32_t row = 0; row < k; row++) {
    s.leftcolumn[row] = s.leftcolumn[k];
    s.rightcolumn[row] = s.rightcolumn[k];
  }
}

// Mirror case for looking up: the margin grows from 0 at the top row to m at row j, and the rows
// below repeat row j - 1. The sine term u widens each range a little on both sides. The first loop
// also writes row j, which stays inside the arrays because j is at most h - 1; the second loop
// then overwrites it.
void UpRanges(fake3dslot_t& s, int32_t look, int32_t w, int32_t h, int32_t j, int32_t k, int32_t m) {
  s.leftmargin = 0;
  s.rightmargin = m;
  const int32_t right1 = w - m - 1;
  for (int32_t q = 0; q <= j; q++) {
    const double u = std::sin(double(q) / (k + h)) * (look / 1440.0) * h / 10;
    s.leftcolumn[q] = std::max(0, RoundToInt(double(q) * m / j - u));
    s.rightcolumn[q] = std::min(w - 1, RoundToInt(double(q) * (right1 - (w - 1)) / j + (w - 1) + u));
  }
  for (int32_t row = j; row < h; row++) {
    s.leftcolumn[row] = s.leftcolumn[j - 1];
    s.rightcolumn[row] = s.rightcolumn[j - 1];
  }
}

// Turns the slanted edges of the row ranges into one clip row per column: a floor limit when
// looking up, a ceiling limit when looking down. Each limit is moved outward by jump rows, 11 at
// width 320, so that drawing reaches past the edge. Columns that no edge touches keep the starting
// value.
void ClipRows(fake3dslot_t& s, bool up, int32_t w, int32_t h, int32_t lo, int32_t hi) {
  const int32_t jump = w / 32 + 1;
  std::vector<int32_t> clip(static_cast<size_t>(w), up ? hi : lo - 1);
  if (up) {
    // Several rows can name the same column; going down the screen, the lowest of them wins.
    for (int32_t row = lo + 1; row < h; row++) clip[s.leftcolumn[row]] = clip[s.rightcolumn[row]] = row + jump;
    for (int32_t& c : clip) c = std::clamp(c, -1, hi);
    s.toplimit = -1;
    s.bottomlimit = std::min(hi + 1, h);
  } else {
    // The left edge runs bottom up, so the topmost row naming a column wins; the right edge below
    // runs top down, so there the lowest wins.
    for (int32_t row = h - 1; row >= lo + 1; row--) clip[s.leftcolumn[row]] = row - jump;
    for (int32_t row = lo + 1; row < h; row++) clip[s.rightcolumn[row]] = row - jump;
    for (int32_t& c : clip) {
      if (c > h) c = h;
      if (c <= lo) c = lo - 1;
    }
    s.toplimit = std::max(lo - 2, -1);
    s.bottomlimit = h;
  }
  for (int32_t x = 0; x < w; x++) s.cliprow[x] = static_cast<int16_t>(clip[x]);
}

template <typename T>
void StretchRow(T* row, const fake3dslot_t& slot, int32_t source, int32_t x1, int32_t x2, const T* copy) {
  const fixed_t step = slot.step[source];
  // 64 bits hold the 16.16 position of wide views without overflow. With left column 40 and step
  // 48947, screen column 160 reads 40 + 119.5, which is source column 159.
  int64_t at = (int64_t{slot.leftcolumn[source]} << FRACBITS) + int64_t{x1} * step;
  for (int32_t x = x1; x <= x2; x++, at += step) {
    // The copy holds only x1..x2, so the clamp keeps reads inside it. It also keeps each half off
    // the columns that the other thread is writing.
    const auto column = static_cast<int32_t>(std::clamp<int64_t>(at >> FRACBITS, x1, x2));
    row[x] = copy[column - x1];
  }
}

// Rows whose source lies below them go top down and rows whose source lies
// above bottom up; with sources that never decrease down the screen neither
// pass overwrites a row still to be read. Rows that are their own source
// come last.
template <typename T>
void StretchHalf(T* const* rows, const fake3dslot_t& slot, int32_t height, int32_t x1, int32_t x2,
                 std::vector<T>& buffer) {
  if (x2 < x1) return;
  buffer.resize(static_cast<size_t>(x2 - x1 + 1));
  // The source part is copied out first because a row may be its own source, and writing it would
  // otherwise destroy pixels still to be read.
  auto one = [&](int32_t y) {
    const int32_t s = slot.sourcerow[y];
    std::copy(rows[s] + x1, rows[s] + x2 + 1, buffer.begin());
    StretchRow(rows[y], slot, s, x1, x2, buffer.data());
  };
  for (int32_t y = 0; y < height; y++)
    if (slot.sourcerow[y] > y) one(y);
  for (int32_t y = height - 1; y >= 0; y--)
    if (slot.sourcerow[y] < y) one(y);
  for (int32_t y = 0; y < height; y++)
    if (slot.sourcerow[y] == y) one(y);
}

struct THalf {
  int32_t x1, x2, height;
  const fake3dslot_t* slot;
  void* rows;
  int32_t buffer;
};
// Kept outside the stretch function so that the row lists hold their memory between frames. The
// worker reads them through halves until it has been waited for.
std::vector<uint8_t*> rows8;
std::vector<uint32_t*> rows32;
THalf halves[2];

int Half8Job(void* parameter) {
  const auto& h = *static_cast<const THalf*>(parameter);
  StretchHalf(static_cast<uint8_t* const*>(h.rows), *h.slot, h.height, h.x1, h.x2, rowbuffer8[h.buffer]);
  return 0;
}

int Half32Job(void* parameter) {
  const auto& h = *static_cast<const THalf*>(parameter);
  StretchHalf(static_cast<uint32_t* const*>(h.rows), *h.slot, h.height, h.x1, h.x2, rowbuffer32[h.buffer]);
  return 0;
}

}  // namespace

double R_Fake3DPitchCosine(int32_t look) {
  if (look < FAKE3DMINLOOK || look > FAKE3DMAXLOOK) return 1.0;
  return pitchcosine[look - FAKE3DMINLOOK];
}

// Unlike R_Fake3DPitchCosine, a look outside the covered range takes the nearest end's cosine
// here, just as the table builder does, so that zoom and tables agree.
double R_Fake3DZoomFactor(const player_t* player) {
  if (!player || !FakeLookOn() || player->look == 0) return 1.0;
  return 2 - pitchcosine[SlotIndex(player->look)];
}

void R_InitFake3D() {
  BuildPitchCosines();
  for (auto& slot : slots) slot.reset();
  currentlook = requestlook = 0;
  requestwidth = requestheight = -1;
  currentrowused = nullptr;
  builder = std::make_unique<TDThread>(BuildJob);
  half8 = std::make_unique<TDThread>(Half8Job);
  half32 = std::make_unique<TDThread>(Half32Job);
}

void R_ShutDownFake3D() {
  // The builder may still be writing into a slot, so it has to finish before the thread and the
  // slots go away.
  WaitForBuilder();
  builder.reset();
  half8.reset();
  half32.reset();
  for (auto& slot : slots) slot.reset();
  currentlook = 0;
  // A size of -1 matches no view, so the next request is not skipped even though requestlook keeps
  // its value.
  requestwidth = requestheight = -1;
  currentrowused = nullptr;
}

void R_Fake3DBuildSlot(fake3dslot_t& s, int32_t look, int32_t w, int32_t h) {
  // Cleared first, so that each early return leaves a slot that callers will refuse.
  s.valid = false;
  if (look == 0 || w <= 0 || h <= 1) return;
  s.sourcerow.assign(static_cast<size_t>(h), 0);
  s.rowused.assign(static_cast<size_t>(h), 0);
  s.leftcolumn.assign(static_cast<size_t>(h), 0);
  s.rightcolumn.assign(static_cast<size_t>(h), w - 1);
  s.step.assign(static_cast<size_t>(h), FRACUNIT);
  s.cliprow.assign(static_cast<size_t>(w), 0);

  const double c = pitchcosine[SlotIndex(look)], e = 2 - c, f = 1 / e, y = (c - 1) * 2 / h;
  const double root3 = std::sqrt(3.0);
  const bool up = look > 0;
  double p = 0;
  // p sums a growing negative term, so q - i is zero at the first and last rows and largest
  // midway. That bends the row spacing while the ends stay put. For look 1440 and 200 rows, the
  // sources run from row 0 to 199 / 1.293 = 154.
  for (int32_t i = 0; i < h; i++) {
    if (i > 0) p += y * i;
    const double q = e * i + p;
    s.sourcerow[i] = up ? RoundToInt(((q - i) * root3 + i) * f) : RoundToInt(f * (i - (q - i) * root3));
  }
  if (!up) {
    // Moves the sources down to the bottom of the view. For look -1760 and 200 rows the last
    // source is 166, so all move by 35: the first becomes 35 and the last 201, which the clamp
    // below turns into 199.
    const int32_t raise = h - s.sourcerow[h - 1] + 1;
    for (int32_t& row : s.sourcerow) row += raise;
  }
  for (int32_t& row : s.sourcerow) row = std::clamp(row, 0, h - 1);
  const auto [lo, highest] = std::minmax_element(s.sourcerow.begin(), s.sourcerow.end());
  const int32_t low = *lo, high = std::min(*highest + 1, h - 1);
  for (const int32_t row : s.sourcerow) s.rowused[row] = 1;

  // j is the number of source rows spanned and k the rest. With sources 0 to 154 of 200 rows, j is
  // 155 and k is 45; at width 320 the margin m is 320 - 320 / 1.293, about 72.
  const int32_t j = std::min(s.sourcerow[h - 1] - s.sourcerow[0] + 1, h - 1), k = h - j;
  const int32_t m = RoundToInt(w - w / e);
  // The range builders divide by j and read row j - 1, so they need at least one row.
  if (j <= 0) return;
  if (up) UpRanges(s, look, w, h, j, k, m);
  else DownRanges(s, w, j, k, m);
  for (int32_t row = 0; row < h; row++)
    s.step[row] = RoundToInt(double(s.rightcolumn[row] - s.leftcolumn[row]) * 65536 / w);
  ClipRows(s, up, w, h, low, high);
  s.zoom = e;
  s.valid = true;
}

const fake3dslot_t* R_Fake3DSlot(int32_t look) { return slots[SlotIndex(look)].get(); }

void R_Fake3DRequestTable(const player_t* player) {
  if (!player) return;
  const int32_t look = player->look;
  if (look == requestlook && viewwidth == requestwidth && viewheight == requestheight) return;
  // Must come before the slots are invalidated or build is rewritten, since a running builder uses
  // both.
  WaitForBuilder();
  if (viewwidth != requestwidth || viewheight != requestheight) InvalidateSlots();
  requestlook = look;
  requestwidth = viewwidth;
  requestheight = viewheight;
  currentlook = look;
  // Until a finished table is at hand, no row may be skipped as unused.
  currentrowused = nullptr;
  if (look == 0) return;
  fake3dslot_t& slot = SlotOf(look);
  if (slot.valid) {
    currentrowused = slot.rowused.data();
    return;
  }
  if (usemultithread && builder) {
    // Filled before Activate because the job reads it. The slot was already allocated above, so
    // the builder does not change the slot list.
    build = {look, viewwidth, viewheight};
    building = true;
    builder->Activate(nullptr);
    return;
  }
  R_Fake3DBuildSlot(slot, look, viewwidth, viewheight);
  currentrowused = slot.rowused.data();
}

void R_Fake3DWaitTable() { WaitForBuilder(); }

void R_Fake3DSetupClip() {
  const int32_t look = FakeLookOn() && viewplayer ? viewplayer->look : 0;
  currentlook = look;
  if (look == 0) {
    currentrowused = nullptr;
    R_SetSpriteClipLimits(-1, viewheight);
    return;
  }
  // Waits for a pending build, or builds here if the request was made for another look or size.
  const fake3dslot_t& slot = ReadySlot(look);
  currentrowused = slot.valid ? slot.rowused.data() : nullptr;
  if (!slot.valid) {
    R_SetSpriteClipLimits(-1, viewheight);
    return;
  }
  // Looking up leaves the bottom rows unused and looking down the top rows, so only the clip array
  // on that side is replaced.
  int16_t* clip = look > 0 ? floorclip : ceilingclip;
  std::copy(slot.cliprow.begin(), slot.cliprow.end(), clip);
  R_SetSpriteClipLimits(slot.toplimit, slot.bottomlimit);
}

// Rounds down to a multiple of 4. Width 320 gives 160: the left half is columns 0..160 and the
// right 161..319.
int32_t R_Fake3DHalf(int32_t width) { return width / 2 / 4 * 4; }

void R_Fake3DStretchHalf(uint8_t* const* rows, const fake3dslot_t& slot, int32_t height, int32_t x1, int32_t x2,
                         std::vector<uint8_t>& rowbuffer) {
  StretchHalf(rows, slot, height, x1, x2, rowbuffer);
}

void R_Fake3DStretchHalf(uint32_t* const* rows, const fake3dslot_t& slot, int32_t height, int32_t x1, int32_t x2,
                         std::vector<uint32_t>& rowbuffer) {
  StretchHalf(rows, slot, height, x1, x2, rowbuffer);
}

// Call it only after everything in the view is drawn, because it overwrites the rows in place.
void R_Fake3DStretchRows() {
  if (!FakeLookOn() || currentlook == 0) return;
  const fake3dslot_t& slot = ReadySlot(currentlook);
  if (!slot.valid) return;
  const bool deep = VideoMode == 1;
  if (viewheight <= 0 || (deep ? viewrowstart32.empty() || !viewrowstart32[0] : viewrowstart8.empty() || !viewrowstart8[0]))
    return;
  void* rows = nullptr;
  if (deep) {
    rows32.resize(static_cast<size_t>(viewheight));
    for (int32_t y = 0; y < viewheight; y++) rows32[y] = viewrowstart32[y] + viewwindowx;
    rows = rows32.data();
  } else {
    rows8.resize(static_cast<size_t>(viewheight));
    for (int32_t y = 0; y < viewheight; y++) rows8[y] = viewrowstart8[y] + viewwindowx;
    rows = rows8.data();
  }
  const int32_t half = R_Fake3DHalf(viewwidth);
  halves[0] = {0, half, viewheight, &slot, rows, 0};
  halves[1] = {half + 1, viewwidth - 1, viewheight, &slot, rows, 1};
  TThreadFunction job = deep ? Half32Job : Half8Job;
  TDThread* worker = deep ? half32.get() : half8.get();
  if (usemultithread && worker) {
    worker->Activate(&halves[0]);
    job(&halves[1]);
    // The worker uses the slot, the row list and the view itself, so none of them may change
    // before it is done.
    worker->Wait();
    return;
  }
  job(&halves[0]);
  job(&halves[1]);
}

bool R_Fake3DRowShown(int32_t y) { return !FakeLookOn() || !currentrowused || currentrowused[y]; }
