// The stored-span lists of both depths: what a store keeps, how the list
// grows, how the executors cut it into shares or row bands over 2 to 16
// threads, which thread steals what, and the order each keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "Base/i_cpu.h"
#include "Base/mt_pool.h"
#include "render_soft/core/r_storedspans32.h"
#include "render_soft/core/r_view.h"
#include "render_soft/r_sharering.h"
#include "render_soft/r_storedspans.h"

namespace {

// Each drawn record: its id (kept in xfrac) and whether the calling thread
// drew it.
struct TDrawn {
  uint32_t id;
  bool caller;
};
// Guards drawn, which Record appends to from several threads. The caller's id is set in SetUp,
// before the spans are drawn.
std::mutex drawnlock;
std::vector<TDrawn> drawn;
std::thread::id caller;

// Stands in for a real span drawer and touches no pixels. Entries are appended under the lock, so
// their order in drawn is the order in which the threads got here.
void Record(const storedspan_t* span) {
  const std::lock_guard<std::mutex> hold(drawnlock);
  drawn.push_back({span->xfrac, std::this_thread::get_id() == caller});
}

// Takes no lock, so call it after the executor or worker has returned.
std::vector<uint32_t> Ids() {
  std::vector<uint32_t> ids;
  for (const TDrawn& d : drawn) ids.push_back(d.id);
  return ids;
}

// Both ends are included: Range(0, 6) gives seven ids.
std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
  std::vector<uint32_t> ids;
  for (uint32_t i = first; i <= last; i++) ids.push_back(i);
  return ids;
}

// The entry points of one depth, so that one test body can run on both. The list is a reference: a
// test that changes it changes the renderer's own list.
struct TDepth {
  const char* name;
  TStoredSpanList& list;
  void (*store)();
  void (*execute)();
  void (*executebyrows)();
  int (*worker)(void*);
};

const TDepth depths[] = {
    {"8-bit", storedspans8, R_StoreFlatSpan8, R_ExecuteStoredSpans8, R_ExecuteStoredSpansByRows8,
     R_StoredSpansWorker8},
    {"32-bit", storedspanlist32, R_StoreFlatSpan32, R_ExecuteStoredSpans32, R_ExecuteStoredSpansByRows32,
     R_StoredSpansWorker32},
};

// Saves and restores the view height and the stored drawers, which the tests overwrite, and starts
// the pool and both flat caches anew for each test.
class StoredSpanLists : public ::testing::Test {
 protected:
  void SetUp() override {
    savedheight = viewheight;
    saveddrawers = drawerslots.storedspandrawer;
    drawerslots.storedspandrawer[0] = DrawerId::R_DrawStoredFlatSpan8;
    caller = std::this_thread::get_id();
    drawn.clear();
    MT_Init();
    R_InitFlatsCache8();
    R_InitFlatsCache32();
  }
  void TearDown() override {
    R_ShutDownFlatsCache8();
    R_ShutDownFlatsCache32();
    MT_ShutDown();
    I_SetNumCPUsForTests(0);
    viewheight = savedheight;
    drawerslots.storedspandrawer = saveddrawers;
    spanstate = {};
  }
  // Stores `count` one-pixel spans on the rows given (cycled), ids from 0,
  // each drawn by Record.
  static void StoreSpans(const TDepth& d, int32_t count, const std::vector<int32_t>& rows) {
    for (int32_t i = 0; i < count; i++) {
      spanstate.span_y = rows[static_cast<size_t>(i) % rows.size()];
      // The x runs on with the id, past the width of a real view, which is harmless because Record
      // draws nothing.
      spanstate.span_x1 = spanstate.span_x2 = i;
      spanstate.span_xfrac = i;
      d.store();
      // The store has just filled in the drawer from the slots, so it is replaced afterwards, in
      // the newest record. The record is looked up through the list each time because a store may
      // grow it.
      d.list.records[d.list.count - 1].drawer = Record;
    }
  }
  int32_t savedheight = 0;
  std::array<DrawerId, 6> saveddrawers{};
};

// Share i starts at count * i / threads, with halves rounded to the even number: 100 spans on 8
// threads give 12.5, which becomes 12, and 37.5, which becomes 38.
TEST_F(StoredSpanLists, SharesAndBandsStartWhereTheHalvesRoundToEven) {
  const struct {
    int32_t count, threads;
    std::vector<int32_t> starts;
  } cases[] = {
      {100, 8, {0, 12, 25, 38, 50, 62, 75, 88}},
      {100, 16, {0, 6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94}},
      {7, 2, {0, 4}},
      {10, 4, {0, 2, 5, 8}},
      // The row bands of a 318-row view.
      {318, 8, {0, 40, 80, 119, 159, 199, 238, 278}},
  };
  for (const auto& c : cases) {
    TShareRing<MAXSPANTHREADS> ring;
    ring.Split(c.count, c.threads);
    for (int32_t i = 0; i < c.threads; i++) {
      EXPECT_EQ(ring[i].first(), c.starts[static_cast<size_t>(i)]) << c.count << " on " << c.threads << ", " << i;
      // A share's last is inclusive, one before the next share's start, and the final share ends
      // at count - 1. Together the shares cover the list with no gap or overlap.
      const int32_t next = i + 1 < c.threads ? c.starts[static_cast<size_t>(i) + 1] : c.count;
      EXPECT_EQ(ring[i].last(), next - 1);
    }
  }
}

// Counts outside the range are clamped: 0 and 1 processors still give two threads, and 24 give
// sixteen.
TEST_F(StoredSpanLists, TheThreadCountIsTheProcessorCountWithinTwoToSixteen) {
  const struct {
    int32_t processors, threads;
  } cases[] = {{0, 2}, {1, 2}, {2, 2}, {8, 8}, {16, 16}, {24, 16}};
  for (const auto& c : cases) {
    I_SetNumCPUsForTests(c.processors);
    EXPECT_EQ(R_StoredSpanThreads(), c.threads) << c.processors;
  }
}

TEST_F(StoredSpanLists, AStoreKeepsTheSpanStateAndTheCurrentStoredDrawer) {
  for (const TDepth& d : depths) {
    SCOPED_TRACE(d.name);
    const uint8_t colormap[256] = {};
    const uint8_t flat8[64] = {};
    const uint32_t flat32[64] = {};
    SpanDrawerState& s = spanstate;
    s = {};
    s.span_y = 5;
    s.span_x1 = 3;
    s.span_x2 = 2;
    // A span whose end lies before its start is dropped before the list allocates, hence the
    // capacity of 0 below. With x2 equal to x1 it is one pixel and is kept.
    d.store();
    EXPECT_EQ(d.list.count, 0) << "x2 < x1 is not stored";
    EXPECT_EQ(d.list.capacity, 0);
    s.span_x2 = 3;
    s.span_xfrac = 0x10000;
    s.span_yfrac = 0x20000;
    s.span_xstep = -7;
    s.span_ystep = 9;
    s.span_source = flat8;
    s.span_source32 = flat32;
    s.span_colormap = colormap;
    s.span_light32 = 0x8000;
    s.span_flatsize = 2;
    s.span_depthtest = true;
    s.span_depth = 1234;
    // Set to something other than the fixture's drawer, so the check below shows that the slot is
    // read at the time of the store.
    drawerslots.storedspandrawer[0] = DrawerId::R_DrawStoredRippleSpan32;
    d.store();
    ASSERT_EQ(d.list.count, 1);
    const storedspan_t& r = d.list.records[0];
    // Both sources are set in the span state, and each list must pick the one of its own depth.
    EXPECT_EQ(r.source, &d.list == &storedspans8 ? static_cast<const void*>(flat8) : flat32);
    EXPECT_EQ(r.colormap, colormap);
    EXPECT_EQ(r.light, 0x8000);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.x1, 3);
    EXPECT_EQ(r.x2, 3);
    EXPECT_EQ(r.xfrac, 0x10000u);
    EXPECT_EQ(r.yfrac, 0x20000u);
    EXPECT_EQ(r.xstep, -7);
    EXPECT_EQ(r.ystep, 9);
    EXPECT_EQ(r.size, 2);
    EXPECT_EQ(r.depthtest, 1);
    EXPECT_EQ(r.depth, 1234u);
    EXPECT_EQ(r.drawer, R_DrawStoredRippleSpan32);
    drawerslots.storedspandrawer[0] = DrawerId::R_DrawStoredFlatSpan8;
  }
}

TEST_F(StoredSpanLists, TheListGrowsBySixtyFourAndKeepsItsCapacityAfterEachExecutor) {
  I_SetNumCPUsForTests(4);
  viewheight = 8;
  for (const TDepth& d : depths) {
    SCOPED_TRACE(d.name);
    StoreSpans(d, 1, {0});
    EXPECT_EQ(d.list.capacity, 64);
    // One record more than the first block holds, which forces the second step to 128.
    StoreSpans(d, 64, {0});
    EXPECT_EQ(d.list.count, 65);
    EXPECT_EQ(d.list.capacity, 128);
    // The first records kept their contents across the growth.
    EXPECT_EQ(d.list.records[0].xfrac, 0u);
    // Ids restart at 0 with each StoreSpans call. Index 0 holds the first call's id 0 and index 1
    // the second call's id 0, so index 63 holds id 62.
    EXPECT_EQ(d.list.records[63].xfrac, 62u);
    for (void (*executor)() : {d.execute, d.executebyrows}) {
      drawn.clear();
      executor();
      EXPECT_EQ(drawn.size(), 65u);
      EXPECT_EQ(d.list.count, 0);
      EXPECT_EQ(d.list.capacity, 128);
      // Refills the list for the next executor, since the one before emptied it.
      StoreSpans(d, 65, {0});
    }
  }
}

TEST_F(StoredSpanLists, AnEmptyListStartsNothingAndSmallListsStayOnTheCaller) {
  I_SetNumCPUsForTests(8);
  viewheight = 4;
  for (const TDepth& d : depths) {
    SCOPED_TRACE(d.name);
    d.execute();
    d.executebyrows();
    EXPECT_TRUE(drawn.empty());
    // Fewer spans than threads, or fewer rows: the caller in list order.
    StoreSpans(d, 7, {3, 1, 2});
    d.execute();
    // Twelve spans would be enough for eight threads, but the view has four rows. The rows are out
    // of order, so drawing row by row would show up as a different id order.
    StoreSpans(d, 12, {3, 1, 0, 2});
    d.executebyrows();
    std::vector<uint32_t> expected = Range(0, 6);
    const std::vector<uint32_t> rows = Range(0, 11);
    expected.insert(expected.end(), rows.begin(), rows.end());
    EXPECT_EQ(Ids(), expected);
    // The ids alone would not tell which thread drew them, so the recorded flag is checked as
    // well.
    EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), [](const TDrawn& t) { return t.caller; }));
    EXPECT_EQ(d.list.count, 0);
    drawn.clear();
  }
  // The flat cache's call draws the 32-bit list in order, on this thread.
  StoreSpans(depths[1], 70, {0, 1});
  // Seventy spans on eight processors are enough to be shared out, so the unbroken order shows
  // that this call does not use the executor's shares.
  R_DrawStoredSpans32();
  EXPECT_EQ(Ids(), Range(0, 69));
  EXPECT_EQ(storedspanlist32.count, 0);
}

// The 1000 spans cycle over the 46 rows 0, 7, ... 315, so each row receives many. Ten rounds per
// thread count give the scheduling a chance to vary.
TEST_F(StoredSpanLists, EveryRecordIsDrawnOnceAndEachRowInStoreOrder) {
  viewheight = 318;
  std::vector<int32_t> rows;
  for (int32_t y = 0; y < 318; y += 7) rows.push_back(y);
  for (int32_t processors : {2, 3, 8, 16, 24}) {
    I_SetNumCPUsForTests(processors);
    for (const TDepth& d : depths) {
      SCOPED_TRACE(std::string(d.name) + " on " + std::to_string(processors));
      for (int32_t round = 0; round < 10; round++) {
        drawn.clear();
        StoreSpans(d, 1000, rows);
        d.execute();
        std::vector<uint32_t> ids = Ids();
        // Threads interleave freely in this executor, so the order is sorted away. Equality with
        // the full range then rules out both lost and repeated records.
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(ids, Range(0, 999));
        drawn.clear();
        StoreSpans(d, 1000, rows);
        d.executebyrows();
        ASSERT_EQ(drawn.size(), 1000u);
        // Within a row the ids, stored ascending, come out ascending.
        std::vector<uint32_t> last(318, 0);
        // Id 0 is a real id, so a last value of 0 cannot mean that the row is still empty.
        std::vector<bool> seen(318, false);
        for (const TDrawn& t : drawn) {
          // The row is worked out from the id as StoreSpans assigned it: id 47 is rows[47 % 46],
          // which is row 7.
          const size_t y = static_cast<size_t>(rows[t.id % rows.size()]);
          // Strictly ascending ids also rule out a record drawn twice, as a repeat would fall on
          // the same row. With the size of 1000 checked above, each record was drawn once.
          ASSERT_TRUE(!seen[y] || t.id > last[y]) << t.id;
          seen[y] = true;
          last[y] = t.id;
        }
      }
    }
  }
}

// Runs the worker directly on this thread with hand-made shares, so the outcome does not depend on
// timing. In the first case share 2 draws 7 and 8, then takes half of share 0's seven, rounded
// down to three: 4 to 6, leaving 0 to 3. Bounds such as {9, 8}, with first above last, are an
// empty share.
TEST_F(StoredSpanLists, ThievesHalveWhatIsLeftAndTheCallersShareNeverSteals) {
  using B = TWorkShare;
  const struct {
    const char* what;
    // first, last of shares 0, 1, 2; the worker runs on `own`.
    int32_t bounds[3][2];
    int32_t own;
    std::vector<uint32_t> drawn;
    int32_t last0;  // share 0's last afterwards
  } cases[] = {
      {"7 unclaimed give their top 3", {{0, 6}, {9, 8}, {7, 8}}, 2, {7, 8, 4, 5, 6}, 3},
      {"6 unclaimed are passed, the walk goes on", {{0, 6}, {9, 8}, {10, 15}}, 1, {4, 5, 6}, 3},
      {"2 unclaimed end the walk", {{0, 6}, {9, 8}, {10, 11}}, 1, {}, 6},
      {"share 0 draws its own and stops", {{0, 2}, {3, 20}, {21, 40}}, 0, {0, 1, 2}, 2},
  };
  // Ids equal list positions here, and 41 records reach the highest bound used, 40.
  StoreSpans(depths[0], 41, {0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TShareRing<MAXSPANTHREADS>& ring = storedspans8.shares;
    // Split sets the ring up for three shares; the bounds it computes are then replaced by those
    // of the case.
    ring.Split(3, 3);
    for (int32_t i = 0; i < 3; i++) ring[i].bounds.store(B::Pack(c.bounds[i][0], c.bounds[i][1]));
    drawn.clear();
    R_StoredSpansWorker8(&ring[c.own]);
    EXPECT_EQ(Ids(), c.drawn);
    EXPECT_EQ(ring[0].last(), c.last0);
  }
  // No executor ran to empty the list, so the count is reset by hand.
  storedspans8.count = 0;
}

}  // namespace
