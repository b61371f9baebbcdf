/*
 * Checks the growable lists of numbers, bytes, pointers, number pairs and fixed-size texts, along
 * with the number list that has an upper limit. Items are added, read, replaced, deleted, searched
 * and sorted, and the resulting indexes, counts and capacities are compared. Several tests also
 * watch AllocatedBytes, a running total shared by the process, so they note its value first and
 * compare differences.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/m_lists.h"
#include "Base/m_mem.h"

TEST(NumberList, GrowthSteps) {
  // Each step fills a new list and names the capacity it must end with. Capacity moves when an
  // item no longer fits: 8 items stay at 8, the ninth leads to 32, and the 129th goes from 128 to
  // 192.
  struct Step {
    int adds;
    int32_t capacity;
  } steps[] = {{1, 8}, {8, 8}, {9, 32}, {32, 32}, {33, 64}, {128, 128}, {129, 192}, {193, 256}};
  for (const Step& s : steps) {
    TDNumberList list;
    for (int i = 0; i < s.adds; ++i) EXPECT_EQ(list.Add(i * 3), i);
    EXPECT_EQ(list.Capacity(), s.capacity) << s.adds;
    EXPECT_EQ(list.Count(), s.adds);
    EXPECT_EQ(list.Get(s.adds - 1), (s.adds - 1) * 3);
  }
  EXPECT_EQ(ListGrowCapacity(0, 4), 4);
  EXPECT_EQ(ListGrowCapacity(4, 4), 8);
}

TEST(NumberList, StorageCountsInAllocatedBytes) {
  const int32_t before = AllocatedBytes();
  {
    TDNumberList list;
    for (int i = 0; i < 9; ++i) list.Add(i);
    // The bytes follow the capacity and not the count: nine items occupy 32 slots of 4 bytes, 128
    // in total.
    EXPECT_EQ(AllocatedBytes() - before, 32 * 4);
    // FastClear drops the items but keeps the storage for reuse, whereas Clear further down gives
    // it back.
    list.FastClear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 32);
    EXPECT_EQ(AllocatedBytes() - before, 32 * 4);
    list.Add(1);
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(AllocatedBytes(), before);
    // Leaves storage in the list again, so that the destructor has something to free.
    list.Add(5);
  }
  EXPECT_EQ(AllocatedBytes(), before);  // destruction clears
}

TEST(NumberList, OutOfRangeReadsZero) {
  TDNumberList numbers;
  EXPECT_EQ(numbers.Get(0), 0);
  numbers.Add(7);
  EXPECT_EQ(numbers.Get(-1), 0);
  EXPECT_EQ(numbers.Get(1), 0);
  TDByteList bytes;
  bytes.Add(200);
  EXPECT_EQ(bytes.Get(1), 0);
  EXPECT_EQ(bytes.Get(0), 200);
  TDPointerList pointers;
  int x;
  pointers.Add(&x);
  EXPECT_EQ(pointers.Get(-1), nullptr);
  EXPECT_EQ(pointers.Get(0), &x);
  T2DNumberList pairs;
  pairs.Add(3, 4);
  // Starting from 9, 9 shows that a read past the end writes zeros into the item instead of
  // leaving it as it was.
  T2DNumberItem item{9, 9};
  pairs.Get(1, item);
  EXPECT_EQ(item, (T2DNumberItem{0, 0}));
  pairs.Get(0, item);
  EXPECT_EQ(item, (T2DNumberItem{3, 4}));
}

TEST(NumberList, DeleteIndexOfPutSortAddRange) {
  TDNumberList list;
  for (int v : {5, 3, 9, 3, 1}) list.Add(v);
  // 3 stands at indexes 1 and 3; the search returns the first.
  EXPECT_EQ(list.IndexOf(3), 1);
  EXPECT_EQ(list.IndexOf(4), -1);
  EXPECT_FALSE(list.Delete(5));
  EXPECT_FALSE(list.Delete(-1));
  // Later items move down one place: 5, 3, 9, 3, 1 becomes 5, 9, 3, 1.
  EXPECT_TRUE(list.Delete(1));
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Get(1), 9);
  EXPECT_EQ(list.Get(3), 1);
  list.Put(0, -2);
  list.Sort();
  EXPECT_EQ(std::vector<int32_t>(list.Data(), list.Data() + list.Count()),
            (std::vector<int32_t>{-2, 1, 3, 9}));
  // The list is its own source here, so the number of items to copy must not follow the growing
  // count. Four items become eight, and index 7 repeats the 9 from index 3.
  list.AddRange(list);
  EXPECT_EQ(list.Count(), 8);
  EXPECT_EQ(list.Get(7), 9);
}

TEST(LimitNumberList, DropsTheOldest) {
  TDLimitNumberList list(3);
  EXPECT_EQ(list.Limit(), 3);
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(list.Add(v), v - 1);
  // The list is full, so 1 is dropped before 4 goes in; the new item lands at index 2, the last
  // place, and not at 3.
  EXPECT_EQ(list.Add(4), 2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0), 2);
  EXPECT_EQ(list.Get(1), 3);
  EXPECT_EQ(list.Get(2), 4);
  // Added through the base class too.
  TDNumberList& base = list;
  // The limit holds through a base reference as well: 2 is dropped and 3, 4, 5 remain.
  base.Add(5);
  EXPECT_EQ(list.Get(0), 3);
  EXPECT_EQ(list.Get(2), 5);
}

TEST(LimitNumberList, NonPositiveLimitMeansUnlimited) {
  TDLimitNumberList zero(0);
  TDLimitNumberList none;
  EXPECT_EQ(zero.Limit(), 2147483647);
  EXPECT_EQ(none.Limit(), 2147483647);
  for (int i = 0; i < 100; ++i) zero.Add(i);
  EXPECT_EQ(zero.Count(), 100);
}

TEST(PairList, GrowthAndSearch) {
  T2DNumberList pairs;
  pairs.Add(1, 2);
  EXPECT_EQ(pairs.Capacity(), 4);
  // The first pair already takes one of four slots, so the last of these four needs a fifth and
  // the capacity goes to 8. The pair (2, -2) then stands at index 3.
  for (int i = 0; i < 4; ++i) pairs.AddItem({i, -i});
  EXPECT_EQ(pairs.Capacity(), 8);
  EXPECT_EQ(pairs.IndexOf(2, -2), 3);
  EXPECT_EQ(pairs.IndexOf(2, 2), -1);  // both must match
  EXPECT_EQ(pairs.IndexOf(1, 2), 0);
  EXPECT_TRUE(pairs.Delete(0));
  EXPECT_EQ(pairs.IndexOf(1, 2), -1);
  T2DNumberList copy;
  copy.AddRange(pairs);
  EXPECT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy.Get(3), (T2DNumberItem{3, -3}));
}

TEST(TextList, FixedSlotsCutLongTexts) {
  const int32_t before = AllocatedBytes();
  {
    TDTextList list;
    EXPECT_EQ(list.Add("first"), 0);
    // A slot holds 255 characters, so the last 45 of these 300 are lost without an error.
    EXPECT_EQ(list.Add(std::string(300, 'x')), 1);
    EXPECT_EQ(list.Get(1), std::string(255, 'x'));
    EXPECT_EQ(list.Get(2), "");
    EXPECT_EQ(list.Get(-1), "");
    list.Put(0, "second");
    EXPECT_EQ(list.Get(0), "second");
    EXPECT_EQ(list.IndexOf("second"), 0);
    EXPECT_EQ(list.IndexOf("SECOND"), -1);
    TDTextList more;
    more.Add("a");
    more.AddRange(list);
    EXPECT_EQ(more.Count(), 3);
    // The copied texts follow "a" in their old order, "second" at 1 and the long one at 2, which
    // is found by its cut form.
    EXPECT_EQ(more.IndexOf(std::string(255, 'x')), 2);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
  }
  EXPECT_EQ(AllocatedBytes(), before);
}
