#include <gtest/gtest.h>

#include "Base/m_hashnumberlist.h"

TEST(HashNumberList, SortedMarkFollowsAppends) {
  TDHashNumberList list;
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(list.IndexOf(5), -1);  // empty
  list.Add(10);
  list.Add(20);
  EXPECT_TRUE(list.Sorted());
  list.Add(20);  // equal keeps ascending order
  EXPECT_TRUE(list.Sorted());
  list.Add(5);
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.IndexOf(20), 2);  // its slot: the last store
  EXPECT_EQ(list.IndexOf(5), 3);
  EXPECT_EQ(list.IndexOf(7), -1);
}

TEST(HashNumberList, SortOrdersAndRebuildsTheSlots) {
  TDHashNumberList list;
  for (int32_t v : {10, 20, 5}) list.Add(v);
  EXPECT_FALSE(list.Sorted());
  list.Sort();
  EXPECT_TRUE(list.Sorted());
  EXPECT_EQ(list.Get(0), 5);
  EXPECT_EQ(list.Get(1), 10);
  EXPECT_EQ(list.Get(2), 20);
  EXPECT_EQ(list.IndexOf(20), 2);
  EXPECT_EQ(list.IndexOf(5), 0);
  EXPECT_EQ(list.IndexOf(11), -1);
}

TEST(HashNumberList, SharedSlotFallsBackToTheSearch) {
  // 1 and 2049 share slot 1; the slot holds 2049's index.
  TDHashNumberList sorted;
  sorted.Add(1);
  sorted.Add(2049);
  EXPECT_EQ(sorted.IndexOf(1), 0);     // binary search
  EXPECT_EQ(sorted.IndexOf(2049), 1);  // slot stored 0 for 1: search again
  EXPECT_EQ(sorted.IndexOf(-2047), -1);

  TDHashNumberList unsorted;
  for (int32_t v : {2049, 7, 1}) unsorted.Add(v);
  EXPECT_FALSE(unsorted.Sorted());
  EXPECT_EQ(unsorted.IndexOf(2049), 0);  // linear
  EXPECT_EQ(unsorted.IndexOf(1), 2);
  // Negative values hash by their low 11 bits too.
  unsorted.Add(-1);
  EXPECT_EQ(unsorted.IndexOf(-1), 3);
}

TEST(HashNumberList, ClearKeepsTheMarkAndStaleSlotsAreHarmless) {
  TDHashNumberList list;
  for (int32_t v : {3, 1, 2}) list.Add(v);
  list.Clear();
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.IndexOf(3), -1);  // slot points past the count
  list.Add(8);
  EXPECT_EQ(list.IndexOf(8), 0);
  EXPECT_EQ(list.IndexOf(1), -1);
  list.FastClear();
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.IndexOf(8), -1);
  // Many values, sorted once: every one is found where it stands.
  TDHashNumberList big;
  for (int32_t i = 5000; i > 0; i--) big.Add(i * 3);
  big.Sort();
  for (int32_t i = 1; i <= 5000; i++) ASSERT_EQ(big.IndexOf(i * 3), i - 1);
  EXPECT_EQ(big.IndexOf(4), -1);
}
