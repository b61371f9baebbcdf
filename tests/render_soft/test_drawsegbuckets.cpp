// The drawseg buckets: their bounds on a 320-column view, the list a column
// range is given, the drawsegs left out, and over random frames the promise
// that the list holds every needed overlapping drawseg in creation order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "render_soft/core/r_view.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_drawsegbuckets.h"
#include "render_soft/r_segs.h"

namespace {

// Fills the global drawseg table with made-up column ranges, has the buckets built, and checks
// which list a column range is handed. The order is fixed: clear the drawsegs, set the view width,
// add, build, and then ask for lists. Each list is identified by comparing its pointer with the
// global buckets, so the tests can tell both what it holds and which set it came from. Above 2048
// drawsegs the finer bands and eighths are in use as well as the quarters, halves and full table.
int16_t maskedcolumns[1];

class DrawSegBuckets : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {viewwidth, centerx};
    SetWidth(320);
    R_ClearDrawSegs();
  }
  // Clearing comes with the restored width so that no drawseg made for a test's view is left
  // behind for the next one.
  void TearDown() override {
    R_ClearDrawSegs();
    viewwidth = saved[0];
    centerx = saved[1];
  }
  // The bucket bounds are checked against a centre at half the width, so both globals are set
  // together.
  static void SetWidth(int32_t width) {
    viewwidth = width;
    centerx = width / 2;
  }
  // A drawseg over x1..x2 that clips sprites by its silhouette.
  static drawseg_t* Add(int32_t x1, int32_t x2, int32_t silhouette = SIL_BOTTOM) {
    // The entry counts as part of the frame only once ds_p is raised below, after its fields are
    // filled in.
    drawseg_t* ds = R_NewDrawSeg();
    *ds = drawseg_t{};
    ds->x1 = x1;
    ds->x2 = x2;
    ds->silhouette = silhouette;
    ds_p++;
    return ds;
  }
  // Enough filler drawsegs at column 0 to make count drawsegs.
  static void FillTo(int32_t count) {
    while (ds_p < count) Add(0, 0);
  }
  // A borrowed view of a list: the pointer leads into the global buckets or table and nothing here
  // frees it.
  struct TList {
    drawseg_t* const* list;
    int32_t count;
  };
  static TList For(int32_t a, int32_t b) {
    TList l{};
    R_DrawSegsForRange(a, b, l.list, l.count);
    return l;
  }
  // Compares addresses, not contents, because two lists may hold the same drawsegs. A pointer that
  // belongs to no known list gives "?".
  static std::string Name(drawseg_t* const* list) {
    auto in = [list](const auto& set, const char* name) -> std::string {
      for (size_t i = 0; i < std::size(set); i++)
        if (set[i].drawsegs == list) return name + std::to_string(i);
      return {};
    };
    if (list == LeftOfCenterDrawSegs.drawsegs) return "left";
    if (list == RightOfCenterDrawSegs.drawsegs) return "right";
    if (list == DrawSegTable) return "table";
    std::string n = in(BandBuckets, "band ");
    if (n.empty()) n = in(EighthBuckets, "eighth ");
    if (n.empty()) n = in(QuarterBuckets, "quarter ");
    return n.empty() ? "?" : n;
  }
  std::array<int32_t, 2> saved{};
};

TEST_F(DrawSegBuckets, BoundsOfEachSetOnA320ColumnView) {
  // One more than 2048, so that the bands and eighths are built too.
  FillTo(2049);
  R_BuildDrawSegBuckets();
  struct TBounds {
    const drawsegbucket_t& bucket;
    int32_t first, last;
  };
  // Both bounds are inclusive. Bands are 320 / 16 = 20 columns wide and start every 10, so
  // neighbours overlap by half. Sets that reach the right edge end at 320, one past the last
  // column, and band 31 is cut short there.
  const TBounds bounds[] = {
      {QuarterBuckets[0], 0, 79},   {QuarterBuckets[1], 80, 159}, {QuarterBuckets[2], 160, 239},
      {QuarterBuckets[3], 240, 320}, {EighthBuckets[0], 0, 39},   {EighthBuckets[1], 40, 79},
      {EighthBuckets[6], 240, 279}, {EighthBuckets[7], 280, 320}, {BandBuckets[0], 0, 20},
      {BandBuckets[1], 10, 30},     {BandBuckets[9], 90, 110},   {BandBuckets[30], 300, 320},
      {BandBuckets[31], 310, 320},
  };
  for (const TBounds& b : bounds) {
    EXPECT_EQ(b.bucket.first, b.first) << b.first;
    EXPECT_EQ(b.bucket.last, b.last) << b.first;
  }
}

TEST_F(DrawSegBuckets, ARangeGetsTheNarrowestListHoldingIt) {
  struct TCase {
    int32_t a, b;
    const char* withbands;
    const char* without;
  };
  // 95..116 runs past band 9, which ends at 110, and starts before band 10, so it falls to eighth
  // 2 (80..119). 79..80 straddles a quarter boundary, yet band 6 (60..80) still holds it; without
  // bands only the left half does.
  const TCase cases[] = {
      {95, 104, "band 9", "quarter 1"},
      {100, 110, "band 9", "quarter 1"},  // in bands 9 and 10: the lower
      {95, 116, "eighth 2", "quarter 1"},
      {79, 80, "band 6", "left"},
      {70, 159, "left", "left"},
      {161, 250, "right", "right"},
      {70, 160, "table", "table"},  // reaches CenterX
      {150, 159, "band 14", "quarter 1"},
      {200, 170, "quarter 2", "quarter 2"},  // either order
      {319, 319, "band 30", "quarter 3"},
      {0, 319, "table", "table"},
  };
  // Both sides of the limit: 2048 drawsegs still do without bands and eighths, 2049 use them.
  for (int32_t count : {2048, 2049}) {
    R_ClearDrawSegs();
    FillTo(count);
    R_BuildDrawSegBuckets();
    for (const TCase& c : cases)
      EXPECT_EQ(Name(For(c.a, c.b).list), count > 2048 ? c.withbands : c.without)
          << c.a << ".." << c.b << " with " << count << " drawsegs";
  }
  // The buckets of the last pass, with 2049 drawsegs, are still in place here.
  const TList table = For(70, 160);
  EXPECT_EQ(table.count, ds_p);
  EXPECT_EQ(For(200, 150).list, For(150, 200).list);
  vissprite_t vis{};
  // The sprite's columns are given in reverse, which must lead to the same band as 95..104.
  vis.x1 = 104;
  vis.x2 = 95;
  TList sprite{};
  R_DrawSegsForVisSprite(&vis, sprite.list, sprite.count);
  EXPECT_EQ(Name(sprite.list), "band 9");
}

TEST_F(DrawSegBuckets, AFrameWithoutDrawSegsHandsOutEmptyLists) {
  R_BuildDrawSegBuckets();
  // The ranges are spread over quarters, both halves and the full table, so an old count left in
  // one of those would show.
  for (auto [a, b] : {std::pair{0, 0}, {95, 104}, {79, 80}, {70, 159}, {161, 250}, {70, 160}})
    EXPECT_EQ(For(a, b).count, 0) << a << ".." << b;
}

TEST_F(DrawSegBuckets, DrawSegsThatCanNeverClipAreMarkedAndLeftOut) {
  // A drawseg is not needed when it has no silhouette and neither kind of masked columns. The next
  // three each lack one of these conditions.
  drawseg_t* plain = Add(100, 200, 0);
  drawseg_t* masked = Add(100, 200, 0);
  // Only the pointer being set matters to these tests; the column data is not looked at.
  masked->maskedtexturecol = maskedcolumns;
  drawseg_t* slab = Add(100, 200, 0);
  slab->slabmaskedcolumns = maskedcolumns;
  drawseg_t* centre = Add(160, 170, SIL_TOP);
  // Both flags start out wrong, so the build has to work them out afresh instead of keeping what
  // it finds.
  plain->notneeded = false;
  masked->notneeded = true;  // a value from an earlier frame
  R_BuildDrawSegBuckets();
  EXPECT_TRUE(plain->notneeded);
  EXPECT_FALSE(masked->notneeded);
  EXPECT_FALSE(slab->notneeded);
  EXPECT_FALSE(centre->notneeded);
  auto holds = [](const drawseg_t* const* list, int32_t count, const drawseg_t* ds) {
    return std::find(list, list + count, ds) != list + count;
  };
  for (const drawsegbucket_t& q : QuarterBuckets) EXPECT_FALSE(holds(q.drawsegs, q.count, plain));
  EXPECT_FALSE(holds(LeftOfCenterDrawSegs.drawsegs, LeftOfCenterDrawSegs.count, plain));
  EXPECT_FALSE(holds(RightOfCenterDrawSegs.drawsegs, RightOfCenterDrawSegs.count, plain));
  // 150..170 crosses the centre and so gets the full table, which is not filtered and still holds
  // the unneeded drawseg.
  const TList table = For(150, 170);
  ASSERT_EQ(Name(table.list), "table");
  EXPECT_TRUE(holds(table.list, table.count, plain));
  // x1 at CenterX: in both halves.
  EXPECT_TRUE(holds(LeftOfCenterDrawSegs.drawsegs, LeftOfCenterDrawSegs.count, centre));
  EXPECT_TRUE(holds(RightOfCenterDrawSegs.drawsegs, RightOfCenterDrawSegs.count, centre));
  // Quarter 1 (80..159) holds the masked and the slab drawseg, both 100..200; quarter 2 (160..239)
  // holds these and the centre one.
  EXPECT_EQ(QuarterBuckets[1].count, 2);
  EXPECT_EQ(QuarterBuckets[2].count, 3);
}

// Narrower than 16 columns the bands have width 0 and are never filled: a
// one-column range must not be given one.
TEST_F(DrawSegBuckets, ANarrowViewsEmptyBandsAreNotHandedOut) {
  for (int32_t width : {8, 15, 4, 3}) {
    R_ClearDrawSegs();
    SetWidth(width);
    // With the one added next this makes 2049 drawsegs, enough for bands to be considered. The
    // fillers lie at column 0, away from the column that is asked for.
    FillTo(2048);
    const drawseg_t* ds = Add(2, 2);
    R_BuildDrawSegBuckets();
    const TList l = For(2, 2);
    EXPECT_NE(std::find(l.list, l.list + l.count, ds), l.list + l.count) << width << " columns: " << Name(l.list);
  }
}

// Random frames: every list a range is given holds each needed drawseg
// overlapping the range, in creation order, and none that is not needed
// unless it is the full table.
TEST_F(DrawSegBuckets, EveryListHoldsTheNeededOverlappingDrawSegsInOrder) {
  // A fixed seed, so that a failing frame can be produced again.
  std::mt19937 random(55);
  for (int32_t frame = 0; frame < 12; frame++) {
    // The widths go from ordinary views to ones too narrow for bands. The parity of the frame
    // picks the count, so 320, 1920 and 8 columns go with 300 drawsegs and 640, 17 and 5 with
    // 3000, one on each side of 2048.
    const int32_t width = std::array{320, 640, 1920, 17, 8, 5}[static_cast<size_t>(frame % 6)];
    const int32_t count = frame % 2 ? 3000 : 300;
    R_ClearDrawSegs();
    SetWidth(width);
    std::uniform_int_distribution<int32_t> column(0, width - 1);
    for (int32_t i = 0; i < count; i++) {
      int32_t x1 = column(random), x2 = column(random);
      // Mostly narrow drawsegs, as a real frame has.
      if (random() % 4) x2 = std::min(width - 1, x1 + static_cast<int32_t>(random() % 24));
      drawseg_t* ds = Add(std::min(x1, x2), std::max(x1, x2), static_cast<int32_t>(random() % 4));
      // A quarter of the drawsegs have silhouette 0, and with these odds for masked columns about
      // 1/4 * 4/5 * 6/7, or 17 in 100, end up not needed.
      ds->maskedtexturecol = random() % 5 == 0 ? maskedcolumns : nullptr;
      ds->slabmaskedcolumns = random() % 7 == 0 ? maskedcolumns : nullptr;
    }
    R_BuildDrawSegBuckets();
    // Maps each address back to its creation number, which the order check below relies on; at()
    // throws for a pointer that is not from this frame.
    std::map<const drawseg_t*, int32_t> index;
    for (int32_t i = 0; i < ds_p; i++) index[R_DrawSeg(i)] = i;
    for (int32_t r = 0; r < 120; r++) {
      const int32_t a = column(random);
      // Half the ranges are up to 48 columns wide, so that the narrow sets get used; the others
      // end anywhere, possibly left of their start.
      const int32_t b = random() % 2 ? std::min(width - 1, a + static_cast<int32_t>(random() % 48)) : column(random);
      const TList l = For(a, b);
      const int32_t lo = std::min(a, b), hi = std::max(a, b);
      SCOPED_TRACE(::testing::Message() << width << " columns, " << count << " drawsegs, " << a << ".." << b << ": "
                                        << Name(l.list));
      const bool table = l.list == DrawSegTable;
      std::vector<bool> in(static_cast<size_t>(ds_p), false);
      // Starting at -1 lets drawseg 0 pass. As the comparison is strict, a drawseg listed twice
      // fails as well.
      int32_t previous = -1;
      for (int32_t k = 0; k < l.count; k++) {
        const int32_t i = index.at(l.list[k]);
        ASSERT_GT(i, previous) << "order";
        previous = i;
        in[static_cast<size_t>(i)] = true;
      }
      for (int32_t i = 0; i < ds_p; i++) {
        const drawseg_t* ds = R_DrawSeg(i);
        // An unneeded drawseg is in the list exactly when that is the full table. A needed one
        // outside the range may appear or not, since a bucket can be wider than the range.
        if (ds->notneeded) ASSERT_EQ(in[static_cast<size_t>(i)], table) << i;
        else if (ds->x1 <= hi && ds->x2 >= lo) ASSERT_TRUE(in[static_cast<size_t>(i)]) << i;
      }
    }
  }
}

}  // namespace
