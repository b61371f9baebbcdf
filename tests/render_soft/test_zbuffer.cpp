// The range z-buffer: the depth of each kind of record, the lookups' choice
// among overlapping ranges, and the lists' growth, emptying and release.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Base/m_mem.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_segloops.h"
#include "render_soft/r_state.h"
#include "render_soft/r_zbuffer.h"

namespace {

// Drives the range lists through their global state: a test fills columnstate or spanstate, calls
// a recorder, then reads the stored range or asks a lookup for it. Columns hold ranges of rows and
// rows hold ranges of columns, so a lookup at (x, y) weighs list x of the one against list y of
// the other. Larger depths are nearer. The fixture initialises the lists before each test and
// releases them afterwards, and it puts back the view size that clearing depends on.
class ZBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    R_InitZBuffer();
    // TearDown restores these by index, so the order here and there must stay the same.
    saved = {viewwidth, viewheight, centery};
    viewwidth = 320;
    viewheight = 200;
    centery = 100;
    // Zeroed state lets a test set just the fields it needs; the wall cases below leave col_yl and
    // col_yh at 0.
    columnstate = ColumnDrawerState{};
    spanstate = SpanDrawerState{};
    seg_curline = nullptr;
  }
  void TearDown() override {
    R_ShutDownZBuffer();
    viewwidth = saved[0];
    viewheight = saved[1];
    centery = saved[2];
    columnstate = ColumnDrawerState{};
    spanstate = SpanDrawerState{};
    seg_curline = nullptr;
  }
  // Overwrites the whole record, as a new range comes without values to rely on. The reference
  // points into the list's storage, so it holds only until that list has to grow.
  static zrange_t& Add(zrangelist_t& list, int32_t start, int32_t stop, uint32_t depth) {
    zrange_t* r = R_ZBufferNewRange(&list);
    *r = {start, stop, depth, nullptr};
    return *r;
  }
  // A miss is the address of the shared nullzrange, not a null pointer, so callers may read its
  // depth directly. Its fields are checked too, since a stray write there would alter the result
  // of later misses.
  static void ExpectNull(const zrange_t* r) {
    EXPECT_EQ(r, &nullzrange);
    EXPECT_EQ(r->start, 0);
    EXPECT_EQ(r->stop, 0);
    EXPECT_EQ(r->depth, 0u);
    EXPECT_EQ(r->owner, nullptr);
  }
  std::array<int32_t, 3> saved{};
};

enum class Kind { Flat, Slope, Wall };

// The expected depths follow from 2^32. A flat span gets rows * 2^32 / planeheight: 0x200000 gives
// 2048 per row, so 10 rows make 20480. A slope uses the same ratio with at least 4 rows, hence
// 8192. A wall gets 2^32 / iscale, so 65535 gives 65537, and -65536 gives -65536, which wraps to
// 0xFFFF0000 as unsigned. A zero divisor yields depth 0.
TEST_F(ZBuffer, EachKindOfRecordGetsTheDepthOfItsFormula) {
  struct Case {
    Kind kind;
    int32_t rows;   // from the centre row, spans only
    fixed_t value;  // span_planeheight or col_iscale
    uint32_t depth;
  };
  const Case cases[] = {
      {Kind::Flat, 10, 0x200000, 20480},
      {Kind::Flat, -10, 0x200000, 20480},  // above the centre as below
      {Kind::Flat, 0, 0x200000, 0},        // the centre row sees the plane edge-on
      {Kind::Flat, 2, 0x30000, 43691},     // 43690.67 rounds up
      {Kind::Flat, 10, 0, 0},              // not finite
      {Kind::Slope, 0, 0x200000, 8192},    // rows below 4 count as 4
      {Kind::Slope, 3, 0x200000, 8192},
      {Kind::Slope, 10, 0x200000, 20480},
      {Kind::Slope, 2, 0, 0},
      {Kind::Wall, 0, 65535, 65537},
      {Kind::Wall, 0, 32767, 131076},
      {Kind::Wall, 0, 1023, 4198404},
      {Kind::Wall, 0, 7, 613566756},  // 613566756.57 is cut, not rounded
      {Kind::Wall, 0, -65536, 0xFFFF0000u},
      {Kind::Wall, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " rows " << c.rows << " value " << c.value);
    // Without this, the records of earlier cases would stay in the same lists and data[0] would be
    // an old one.
    R_ClearZBuffer();
    if (c.kind == Kind::Wall) {
      columnstate.col_x = 5;
      columnstate.col_iscale = c.value;
      R_AddZBufferColumn();
      ASSERT_EQ(zbuffercolumns[5].count, 1);
      EXPECT_EQ(zbuffercolumns[5].data[0].depth, c.depth);
    } else {
      spanstate.span_y = centery + c.rows;
      spanstate.span_planeheight = c.value;
      if (c.kind == Kind::Flat) R_AddZBufferSpan();
      else R_AddZBufferSlopeSpan();
      ASSERT_EQ(zbufferrows[spanstate.span_y].count, 1);
      EXPECT_EQ(zbufferrows[spanstate.span_y].data[0].depth, c.depth);
    }
  }
}

TEST_F(ZBuffer, RecordsKeepTheirRangeAndOwner) {
  const seg_t* seg = reinterpret_cast<const seg_t*>(&saved);
  seg_curline = seg;
  columnstate = {.col_x = 320, .col_yl = 3, .col_yh = 199, .col_iscale = 65535};
  R_AddZBufferColumn();
  spanstate.span_y = 0;
  spanstate.span_x1 = 4;
  spanstate.span_x2 = 319;
  spanstate.span_planeheight = 0x200000;
  R_AddZBufferSpan();
  const zrange_t& column = zbuffercolumns[320].data[0];
  EXPECT_EQ(column.start, 3);
  EXPECT_EQ(column.stop, 199);
  EXPECT_EQ(column.owner, seg);
  const zrange_t& row = zbufferrows[0].data[0];
  EXPECT_EQ(row.start, 4);
  EXPECT_EQ(row.stop, 319);
  EXPECT_EQ(row.depth, 204800u);  // 100 rows from the centre
  // seg_curline is still set here, yet a span's range carries no owner; only columns take the
  // current seg.
  EXPECT_EQ(row.owner, nullptr);
  // Row 100 and column 319 are empty, so each lookup can find its range in one kind of list only.
  EXPECT_EQ(R_ZBufferLookup(320, 100), &column);
  EXPECT_EQ(R_ZBufferLookup(319, 0), &row);
}

// The column list is searched before the row list, and a candidate must be strictly deeper than
// the best so far, which starts at depth 0. That is why ties keep the earlier range, a column wins
// over an equal row, and depth 0 never wins.
TEST_F(ZBuffer, ALookupReturnsTheFirstStrictlyNearestCoveringRange) {
  struct Record {
    bool column;  // else a row range
    int32_t start, stop;
    uint32_t depth;
  };
  struct Case {
    const char* what;
    std::vector<Record> records;
    int32_t x, y;
    // Counts both kinds in the order they are added, so it may name a row range where columnfound
    // names a column.
    int32_t found;        // index in records; -1: nullzrange
    int32_t columnfound;  // the same for the column lookup
  };
  const Case cases[] = {
      {"nothing recorded", {}, 10, 20, -1, -1},
      {"equal column depths: the first", {{true, 0, 50, 900}, {true, 10, 30, 900}}, 10, 20, 0, 0},
      {"a nearer later one", {{true, 0, 50, 900}, {true, 10, 30, 901}}, 10, 20, 1, 1},
      {"a column beats a row of equal depth", {{false, 0, 319, 900}, {true, 0, 199, 900}}, 10, 20, 1, 1},
      {"a nearer row beats a column", {{true, 0, 199, 900}, {false, 0, 319, 901}}, 10, 20, 1, 0},
      {"depth 0 is never returned", {{true, 0, 199, 0}, {false, 0, 319, 0}}, 10, 20, -1, -1},
      {"start above stop covers nothing", {{true, 30, 10, 900}, {false, 12, 8, 900}}, 10, 20, -1, -1},
      {"start = stop covers its row", {{true, 20, 20, 900}}, 10, 20, 0, 0},
      {"and only that row", {{true, 20, 20, 900}}, 10, 21, -1, -1},
      {"a row range outside its columns", {{false, 11, 319, 900}}, 10, 20, -1, -1},
      {"ends compare signed", {{true, -5, 20, 900}, {false, -1, 10, 950}}, 10, 20, 1, 0},
      {"depths compare unsigned", {{true, 0, 199, 0x7FFFFFFF}, {true, 0, 199, 0x80000000}}, 10, 20, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    R_ClearZBuffer();
    std::vector<const zrange_t*> added;
    // A column record goes into the list of x and is tested against y; a row record goes into the
    // list of y and is tested against x.
    for (const Record& r : c.records)
      added.push_back(&Add(r.column ? zbuffercolumns[c.x] : zbufferrows[c.y], r.start, r.stop, r.depth));
    // Pointers stay valid: no list here grows past its first 4 records.
    auto expected = [&](int32_t i) { return i < 0 ? &nullzrange : added[static_cast<size_t>(i)]; };
    EXPECT_EQ(R_ZBufferLookup(c.x, c.y), expected(c.found));
    EXPECT_EQ(R_ZBufferColumnLookup(c.x, c.y), expected(c.columnfound));
  }
  R_ClearZBuffer();
  ExpectNull(R_ZBufferLookup(0, 0));
}

// The fifth record takes the capacity from 4 to 8. The byte count then equals one block of 8, so
// the block of 4 is no longer held.
TEST_F(ZBuffer, AListGrowsByFourAndKeepsItsRecords) {
  const int32_t before = AllocatedBytes();
  for (uint32_t i = 0; i < 4; i++) Add(zbuffercolumns[7], static_cast<int32_t>(i), 100, 1000 + i);
  EXPECT_EQ(zbuffercolumns[7].capacity, 4);
  EXPECT_EQ(AllocatedBytes() - before, static_cast<int32_t>(4 * sizeof(zrange_t)));
  Add(zbuffercolumns[7], 4, 100, 1004);
  EXPECT_EQ(zbuffercolumns[7].count, 5);
  EXPECT_EQ(zbuffercolumns[7].capacity, 8);
  EXPECT_EQ(AllocatedBytes() - before, static_cast<int32_t>(8 * sizeof(zrange_t)));
  for (int32_t i = 0; i < 5; i++) {
    EXPECT_EQ(zbuffercolumns[7].data[i].start, i);
    EXPECT_EQ(zbuffercolumns[7].data[i].depth, 1000u + static_cast<uint32_t>(i));
  }
  // All five ranges cover row 50, from i to 100, so the greatest depth, 1000 + 4, decides.
  EXPECT_EQ(R_ZBufferColumnLookup(7, 50)->depth, 1004u);
}

TEST_F(ZBuffer, ClearingEmptiesTheViewsListsAndKeepsTheirStorage) {
  // Columns 0 .. view_width and rows 0 .. view_height, both inclusive.
  for (int32_t x : {0, 160, 320}) Add(zbuffercolumns[x], 0, 199, 500);
  for (int32_t y : {0, 100, 200}) Add(zbufferrows[y], 0, 319, 500);
  // One column past the inclusive end of a 320 wide view: clearing leaves its record in place, as
  // the count of 1 below shows.
  Add(zbuffercolumns[321], 0, 199, 500);
  R_ClearZBuffer();
  for (int32_t x : {0, 160, 320})
    for (int32_t y : {0, 100, 200}) ExpectNull(R_ZBufferLookup(x, y));
  EXPECT_EQ(zbuffercolumns[320].capacity, 4);
  EXPECT_EQ(zbufferrows[200].capacity, 4);
  EXPECT_NE(zbufferrows[200].data, nullptr);
  EXPECT_EQ(zbuffercolumns[321].count, 1);
  // The kept storage is reused, not grown.
  const int32_t bytes = AllocatedBytes();
  // Takes the first of the 4 places kept from before the clear, so the allocated bytes do not
  // change.
  Add(zbuffercolumns[0], 0, 199, 600);
  EXPECT_EQ(AllocatedBytes(), bytes);
}

// TearDown shuts the buffer down again after this test, so a release must also work on lists that
// are already empty.
TEST_F(ZBuffer, ShutDownReleasesEveryList) {
  const int32_t before = AllocatedBytes();
  Add(zbuffercolumns[0], 0, 1, 1);
  Add(zbuffercolumns[ZBUFFERCOLUMNS - 1], 0, 1, 1);
  // Nine records push the list through 4 and 8 to a third block, so the release is checked on
  // grown storage as well as on first blocks.
  for (int32_t i = 0; i < 9; i++) Add(zbufferrows[ZBUFFERROWS - 1], 0, 1, 1);
  R_ShutDownZBuffer();
  EXPECT_EQ(AllocatedBytes(), before);
  // The first and last columns and the last row show that the release reaches the ends of both
  // arrays, beyond the current view.
  for (const zrangelist_t* list : {&zbuffercolumns[0], &zbuffercolumns[ZBUFFERCOLUMNS - 1], &zbufferrows[ZBUFFERROWS - 1]}) {
    EXPECT_EQ(list->capacity, 0);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->data, nullptr);
  }
}

}  // namespace
