#include "render_soft/r_drawsegbuckets.h"

#include <utility>

#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_segs.h"

drawsegbucket_t QuarterBuckets[4];
drawsegbucket_t EighthBuckets[8];
drawsegbucket_t BandBuckets[32];
drawseghalf_t LeftOfCenterDrawSegs;
drawseghalf_t RightOfCenterDrawSegs;
drawseg_t* DrawSegTable[MAXDRAWSEGS];

namespace {

// Bucket widths of this frame; -1 for a set not built.
int32_t w4 = 0;
int32_t w8 = -1;
int32_t w16 = -1;

// More drawsegs than this and the eighths and bands pay for themselves.
constexpr int32_t FINEBUCKETSFROM = 2048;

template <size_t N>
void SetBounds(drawsegbucket_t (&set)[N], int32_t width, int32_t step) {
  for (size_t i = 0; i < N; i++) {
    drawsegbucket_t& b = set[i];
    b.count = 0;
    b.first = static_cast<int32_t>(i) * step;
    b.last = b.first + width - 1;
  }
  set[N - 1].last = viewwidth;
}

template <class LIST>
void Append(LIST& list, drawseg_t* ds) {
  list.drawsegs[list.count++] = ds;
}

template <size_t N>
void AddToOverlapping(drawsegbucket_t (&set)[N], drawseg_t* ds) {
  for (drawsegbucket_t& b : set)
    if (ds->x1 <= b.last && ds->x2 >= b.first) Append(b, ds);
}

// The first bucket holding all of a..b; none when the range is wider than
// the set's width (always, for a set not built).
template <size_t N>
const drawsegbucket_t* Containing(const drawsegbucket_t (&set)[N], int32_t width, int32_t a, int32_t b) {
  if (b - a > width) return nullptr;
  for (const drawsegbucket_t& bucket : set)
    if (bucket.first <= a && bucket.last >= b) return &bucket;
  return nullptr;
}

}  // namespace

void R_BuildDrawSegBuckets() {
  LeftOfCenterDrawSegs.count = 0;
  RightOfCenterDrawSegs.count = 0;
  w4 = viewwidth / 4;
  SetBounds(QuarterBuckets, w4, w4);
  if (ds_p > FINEBUCKETSFROM) {
    w8 = viewwidth / 8;
    SetBounds(EighthBuckets, w8, w8);
    w16 = viewwidth / 16;
    // Bands are one column wider than their width and start half a width apart.
    SetBounds(BandBuckets, w16 + 1, w16 / 2);
    // A set of width 0 is left empty: a narrow range must not find it.
    if (w8 == 0) w8 = -1;
    if (w16 == 0) w16 = -1;
  } else {
    w8 = -1;
    w16 = -1;
  }
  for (int32_t i = 0; i < ds_p; i++) {
    DrawSegTable[i] = R_DrawSeg(i);
    R_AddDrawSegToBuckets(DrawSegTable[i]);
  }
}

void R_AddDrawSegToBuckets(drawseg_t* ds) {
  ds->notneeded = ds->silhouette == 0 && ds->maskedtexturecol == nullptr && ds->slabmaskedcolumns == nullptr;
  if (ds->notneeded) return;
  if (centerx <= ds->x2) Append(RightOfCenterDrawSegs, ds);
  if (centerx >= ds->x1) Append(LeftOfCenterDrawSegs, ds);
  AddToOverlapping(QuarterBuckets, ds);
  if (w8 > 0) AddToOverlapping(EighthBuckets, ds);
  if (w16 > 0) AddToOverlapping(BandBuckets, ds);
}

void R_DrawSegsForRange(int32_t a, int32_t b, drawseg_t* const*& list, int32_t& count) {
  if (a > b) std::swap(a, b);
  const drawsegbucket_t* bucket = Containing(BandBuckets, w16, a, b);
  if (!bucket) bucket = Containing(EighthBuckets, w8, a, b);
  if (!bucket) bucket = Containing(QuarterBuckets, w4, a, b);
  if (bucket) {
    list = bucket->drawsegs;
    count = bucket->count;
    return;
  }
  const drawseghalf_t* half = b < centerx ? &LeftOfCenterDrawSegs : a > centerx ? &RightOfCenterDrawSegs : nullptr;
  if (half) {
    list = half->drawsegs;
    count = half->count;
  } else {
    list = DrawSegTable;
    count = ds_p;
  }
}

void R_DrawSegsForVisSprite(const vissprite_t* vis, drawseg_t* const*& list, int32_t& count) {
  R_DrawSegsForRange(vis->x1, vis->x2, list, count);
}
