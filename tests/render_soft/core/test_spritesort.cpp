// The frame's vissprite list and its sort far to near.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Base/z_zone.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_framepools.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_spritesort.h"
#include "render_soft/core/r_vissprites.h"
#include "world/p_mobjflags.h"

namespace {

// Fixture that starts each test without vissprite arrays or level data, so capacities and block
// counts can be checked as plain numbers. Fill makes the list, R_SortVisSprites reorders its
// pointers, and Order reads back where each record went.
class VisSpriteList : public ::testing::Test {
 protected:
  void SetUp() override {
    Z_Init();
    R_ShutDownSprites();
    R_ResetLevelRenderData();
  }
  void TearDown() override {
    R_ShutDownSprites();
    // The records are ZONE_LEVEL blocks, so the reset has to follow the free: it makes the pool
    // forget pointers to blocks that are gone.
    Z_FreeTags(ZONE_LEVEL, ZONE_LEVEL);
    R_ResetLevelRenderData();
  }
  // n records in projection order; record i gets the scale keys(i).
  template <class F>
  void Fill(int32_t n, F scale) {
    R_ClearVisSprites();
    for (int32_t i = 0; i < n; i++) {
      vissprite_t* v = R_AllocVisSprite();
      v->scale = scale(i);
      // The next Fill reuses the same records, so a flag set by an earlier case would otherwise
      // still be there.
      v->mobjflags = 0;
      v->x1 = i;  // the projection position, to follow records through the sort
    }
  }
  static std::vector<int32_t> Order() {
    std::vector<int32_t> order;
    for (int32_t i = 0; i < VisSpriteCount; i++) order.push_back(VisSprites[i]->x1);
    return order;
  }
};

// The high-water mark is the highest index made so far, not a count: 130 records leave it at 129.
// Capacity counts pointer slots and stays at 256 across the level reset, until the shutdown
// returns it to 0.
TEST_F(VisSpriteList, RecordsAreMadeAtANewHighWaterMarkOnlyAndAgainAfterALevelReset) {
  Fill(130, [](int32_t) { return 1; });
  EXPECT_EQ(VisSpriteCapacity, 256);
  EXPECT_EQ(VisSpriteHighWater, 129);
  const std::vector<vissprite_t*> first(VisSprites, VisSprites + 130);
  const int32_t blocks = Z_BlockCount();
  Fill(100, [](int32_t) { return 2; });
  EXPECT_EQ(Z_BlockCount(), blocks);
  EXPECT_EQ(std::vector<vissprite_t*>(VisSprites, VisSprites + 100),
            std::vector<vissprite_t*>(first.begin(), first.begin() + 100));
  // Index 130 is the first above the mark, so exactly one block is added; the 256 slots already
  // have room for its pointer.
  Fill(131, [](int32_t) { return 3; });
  EXPECT_EQ(Z_BlockCount(), blocks + 1);
  EXPECT_EQ(VisSpriteHighWater, 130);
  Z_FreeTags(ZONE_LEVEL, ZONE_LEVEL);
  R_ResetLevelRenderData();
  R_ClearVisSprites();
  const int32_t afterlevel = Z_BlockCount();
  vissprite_t* v = R_AllocVisSprite();
  EXPECT_EQ(Z_BlockCount(), afterlevel + 1);
  EXPECT_EQ(Z_BlockInfo(v).tag, ZONE_LEVEL);
  EXPECT_EQ(v->scale, 0);  // a new record starts empty
  EXPECT_EQ(VisSpriteCapacity, 256);
  R_ShutDownSprites();
  EXPECT_EQ(VisSpriteCapacity, 0);
  EXPECT_EQ(VisSpriteCount, 0);
}

// Two things at one distance, the first of them dropped by a monster.
TEST_F(VisSpriteList, ADroppedThingSortsNearerExceptInTheMergeSort) {
  // The outcome flips between 512 and 513 and again between 1024 and 1025, so the counts sit right
  // on those edges. The merge sort compares the scale alone and keeps a tied pair in list order;
  // the others see the dropped thing's key as one higher.
  const struct {
    int32_t count;
    bool droppedafter;
  } cases[] = {{2, true}, {32, true}, {33, true}, {512, true}, {513, false}, {1024, false}, {1025, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    // Rounding down keeps middle + 1 inside the list even for two records. With 33, middle is 16
    // and records 16 and 17 both get scale 17000, while their neighbours get 18000 and 15000. At
    // 1000 apart, the extra one in the key can decide nothing but the tie.
    const int32_t middle = (c.count - 1) / 2;
    // Far to near is ascending scale: projection order is near to far here.
    Fill(c.count, [&](int32_t i) { return i == middle + 1 ? (c.count - middle) * 1000 : (c.count - i) * 1000; });
    // A second flag is set as well, so the key has to test the dropped bit and not compare the
    // whole flag word.
    VisSprites[middle]->mobjflags = MF_DROPPED | MF_SOLID;
    R_SortVisSprites();
    const std::vector<int32_t> order = Order();
    const auto dropped = std::find(order.begin(), order.end(), middle) - order.begin();
    const auto other = std::find(order.begin(), order.end(), middle + 1) - order.begin();
    // Both directions are checked, so the pair must also end up next to each other, not merely in
    // the right order.
    EXPECT_EQ(dropped == other + 1, c.droppedafter);
    EXPECT_EQ(other == dropped + 1, !c.droppedafter);
    for (int32_t i = 1; i < c.count; i++) ASSERT_LE(VisSprites[i - 1]->scale, VisSprites[i]->scale) << i;
  }
}

TEST_F(VisSpriteList, FewerThanTwoStayAsTheyAre) {
  Fill(1, [](int32_t) { return 5; });
  vissprite_t* only = VisSprites[0];
  // The count is set by hand; the record stays allocated. Work array 0 still has no capacity
  // afterwards, so lists this short are left before any array is grown.
  VisSpriteCount = 0;
  R_SortVisSprites();
  VisSpriteCount = 1;
  R_SortVisSprites();
  EXPECT_EQ(VisSprites[0], only);
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 0);
}

// Scales of records a..e; the order the method leaves them in.
TEST(VisSpriteSortMethods, ExchangeAndQuickSortsLeaveEqualKeysInTheirOwnOrder) {
  using Method = void (*)(vissprite_t**, int32_t);
  // The expected strings pin down how ties fall. For {5, 5, 3} the result is the list with a and c
  // swapped, which carries a past its equal b. For {4, 1, 4, 1, 4} it is a and d swapped, giving
  // keys 1, 1, 4, 4, 4 but a behind c.
  const struct {
    const char* name;
    Method method;
    std::vector<int32_t> scales;
    std::string order;
  } cases[] = {
      {"exchange, equal pair", R_ExchangeSortVisSprites, {5, 5, 3}, "cba"},
      {"exchange, equal trio", R_ExchangeSortVisSprites, {2, 2, 2}, "abc"},
      {"exchange, mixed", R_ExchangeSortVisSprites, {4, 1, 4, 1, 4}, "dbcae"},
      {"quick, equal trio", R_QuickSortVisSprites, {1, 1, 1}, "cba"},
      {"quick, mixed", R_QuickSortVisSprites, {2, 1, 2, 2}, "bdca"},
      {"quick, descending", R_QuickSortVisSprites, {3, 1, 2}, "bca"},
  };
  for (const auto& c : cases) {
    // Value-initialised records have no flags set, so their key is the scale alone. The vector
    // gets its full size here because v keeps addresses into it.
    std::vector<vissprite_t> records(c.scales.size());
    std::vector<vissprite_t*> v;
    for (size_t i = 0; i < records.size(); i++) {
      records[i].scale = c.scales[i];
      v.push_back(&records[i]);
    }
    c.method(v.data(), static_cast<int32_t>(v.size()));
    std::string order;
    for (vissprite_t* p : v) order += static_cast<char>('a' + (p - records.data()));
    EXPECT_EQ(order, c.order) << c.name;
  }
}

// Random scales with many repeats, some dropped things, and (for the third
// bucket pass) scales from 2^22 up.
std::vector<vissprite_t> RandomRecords(int32_t n, uint32_t seed, bool large) {
  std::mt19937 random(seed);
  std::vector<vissprite_t> records(static_cast<size_t>(n));
  for (vissprite_t& r : records) {
    // There are 128 possible scales, so long lists must repeat some. The added 0 or 1 lets a
    // dropped thing at 4096 tie with a plain one at 4097, since both have key 4097.
    r.scale = static_cast<fixed_t>(random() % 64) * 4096 + static_cast<fixed_t>(random() % 2);
    // The largest sum is 2130706431 + 258049 = 2130964480, which still fits a signed 32-bit scale.
    if (large && random() % 3 == 0) r.scale += static_cast<fixed_t>(random() % 0x7F000000);
    r.mobjflags = random() % 4 == 0 ? MF_DROPPED : 0;
  }
  return records;
}

std::vector<vissprite_t*> Pointers(std::vector<vissprite_t>& records) {
  std::vector<vissprite_t*> v;
  for (vissprite_t& r : records) v.push_back(&r);
  return v;
}

TEST(VisSpriteSortMethods, MergeAndBucketSortsMatchAStableSortOfTheirKey) {
  for (int32_t n : {2, 17, 40, 513, 1024, 1025, 5000})
    for (bool large : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (large ? " large" : ""));
      std::vector<vissprite_t> records = RandomRecords(n, static_cast<uint32_t>(n), large);
      // All four lists start in the same order and are compared as pointers, so a wrongly placed
      // tie fails even where the scales agree.
      std::vector<vissprite_t*> merged = Pointers(records), bucketed = merged, bystable = merged,
                                bystablekey = merged;
      R_MergeSortVisSprites(merged.data(), n);
      std::stable_sort(bystable.begin(), bystable.end(),
                       [](const vissprite_t* a, const vissprite_t* b) { return a->scale < b->scale; });
      EXPECT_EQ(merged, bystable);
      R_BucketSortVisSprites(bucketed.data(), n);
      std::stable_sort(bystablekey.begin(), bystablekey.end(), [](const vissprite_t* a, const vissprite_t* b) {
        return R_VisSpriteSortKey(a) < R_VisSpriteSortKey(b);
      });
      EXPECT_EQ(bucketed, bystablekey);
      // Freed each round, so every size has to grow its work arrays from nothing.
      R_FreeVisSpriteSortArrays();
    }
}

TEST(VisSpriteSortMethods, ExchangeAndQuickSortsOrderByKey) {
  const struct {
    void (*method)(vissprite_t**, int32_t);
    int32_t n;
  } cases[] = {{R_ExchangeSortVisSprites, 32}, {R_QuickSortVisSprites, 33}, {R_QuickSortVisSprites, 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<vissprite_t> records = RandomRecords(c.n, 7, false);
    std::vector<vissprite_t*> v = Pointers(records), before = v;
    c.method(v.data(), c.n);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end(), [](const vissprite_t* a, const vissprite_t* b) {
      return R_VisSpriteSortKey(a) < R_VisSpriteSortKey(b);
    }));
    // Sorting both lists by address shows that the result is a permutation: no record lost and
    // none listed twice.
    std::sort(before.begin(), before.end());
    std::vector<vissprite_t*> after = v;
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
  }
}

// Adding one to the largest scale would overflow a signed value. As unsigned it becomes 0x80000000
// and still sorts as the nearest.
TEST(VisSpriteSortMethods, TheKeyIsUnsignedAndAddsOneForADroppedThing) {
  vissprite_t v{};
  v.scale = 0x7FFFFFFF;
  v.mobjflags = MF_DROPPED;
  EXPECT_EQ(R_VisSpriteSortKey(&v), 0x80000000u);
  v.mobjflags = MF_SHADOW;
  EXPECT_EQ(R_VisSpriteSortKey(&v), 0x7FFFFFFFu);
}

TEST_F(VisSpriteList, WorkArraysGrowOnceAndNeverDuringAPreparedSort) {
  // 7919 shares no factor with 600 or 3000, so the remainders run through every value once in
  // scattered order.
  Fill(600, [](int32_t i) { return (i * 7919) % 600; });
  R_SortVisSprites();
  // The merge sort needs room for half the list: 300 + 129 = 429 entries, and the second array is
  // not touched.
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 600 / 2 + 129);
  EXPECT_EQ(R_VisSpriteWorkCapacity(1), 0);
  // Odd records get 2^30 on top, which is above 2^22 and so brings in the third bucket pass. Both
  // arrays then need 3000 + 128 = 3128 entries.
  Fill(3000, [](int32_t i) { return (i * 7919) % 3000 + (i % 2 ? 0x40000000 : 0); });
  R_GrowVisSpriteArrays();
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 3128);
  EXPECT_EQ(R_VisSpriteWorkCapacity(1), 3128);
  R_SortVisSprites();
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 3128);
  EXPECT_EQ(R_VisSpriteWorkCapacity(1), 3128);
  for (int32_t i = 1; i < VisSpriteCount; i++) ASSERT_LE(VisSprites[i - 1]->scale, VisSprites[i]->scale);
  Fill(100, [](int32_t i) { return i; });
  // A shorter list does not shrink the arrays; the shutdown below is what releases them.
  R_GrowVisSpriteArrays();
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 3128);
  R_ShutDownSprites();
  EXPECT_EQ(R_VisSpriteWorkCapacity(0), 0);
  EXPECT_EQ(R_VisSpriteWorkCapacity(1), 0);
}

}  // namespace
