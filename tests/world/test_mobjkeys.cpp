/*
 * Tests how map objects get their keys and are found again by them, and the growing pointer list
 * used for the key buckets. New keys come from a counter that P_NoteMobjKey also moves when an
 * object arrives with a stored key. MobjList looks objects up in its buckets, while
 * P_FindMobjFromKey is tested on objects in the thinker ring.
 */
#include <gtest/gtest.h>

#include <vector>

#include "thinker_fixture.h"
#include "world/p_smartlist.h"

namespace {

class MobjKeys : public TThinkerTest {
 protected:
  // Returns the keys in stored order, so a test can check how lookups and removals rearrange a
  // bucket.
  static std::vector<uint32_t> BucketKeys(uint32_t key) {
    std::vector<uint32_t> keys;
    const TSmartPointerList& bucket = MobjList->Bucket(key);
    for (int32_t i = 0; i < bucket.Count(); i++) keys.push_back(static_cast<mobj_t*>(bucket.Item(i))->key);
    return keys;
  }
};

TEST_F(MobjKeys, KeysStartAtOneAndWrapAfterTheLast) {
  EXPECT_EQ(P_NewMobjKey(), 1u);
  EXPECT_EQ(P_NewMobjKey(), 2u);
  // Noting 0x7FFFFFFD puts the counter at 0x7FFFFFFE, the last key given out before it starts
  // again at 1.
  P_NoteMobjKey(MobjWithKey(0x7FFFFFFD));
  EXPECT_EQ(P_NewMobjKey(), 0x7FFFFFFEu);
  EXPECT_EQ(P_NewMobjKey(), 1u);
  EXPECT_EQ(P_NewMobjKey(), 2u);
}

TEST_F(MobjKeys, NotedKeysMoveTheCounterOrGetAFreshKey) {
  struct Case {
    uint32_t stored;
    uint32_t kept;  // the object's key afterwards
    uint32_t next;  // the next new key
  } cases[] = {
      {9, 9, 10},
      {5, 5, 6},
      {3, 3, 5},
      {0x7FFFFFFE, 0x7FFFFFFE, 1},
      {0x7FFFFFFF, 5, 6},
      {0x80000000u, 5, 6},
      {0xFFFFFFFFu, 5, 6},
  };
  // With the counter at 5, a stored 9 moves it to 10 and a stored 3 leaves it alone. Keys above
  // 0x7FFFFFFE are not kept: the object takes 5 and the counter goes to 6.
  for (const Case& c : cases) {
    P_ResetMobjKeys();
    for (int i = 0; i < 4; i++) P_NewMobjKey();  // counter at 5
    mobj_t* mo = MobjWithKey(c.stored);
    P_NoteMobjKey(mo);
    EXPECT_EQ(mo->key, c.kept) << c.stored;
    EXPECT_EQ(P_NewMobjKey(), c.next) << c.stored;
  }
  P_NoteMobjKey(nullptr);
}

// 8193 is 8192 + 1 and 16385 is 2 * 8192 + 1, so both share the bucket of key 1.
TEST_F(MobjKeys, BucketsShareKeysModulo8192AndHitsMoveForward) {
  mobj_t* a = MobjWithKey(1);
  mobj_t* b = MobjWithKey(8193);
  mobj_t* c = MobjWithKey(16385);
  for (mobj_t* mo : {a, b, c}) MobjList->Add(mo);
  EXPECT_EQ(BucketKeys(1), (std::vector<uint32_t>{1, 8193, 16385}));
  // The hit at index 2 trades places with index 1, so even a lookup changes the order.
  EXPECT_EQ(MobjList->FindMobjFromKey(16385), c);
  EXPECT_EQ(BucketKeys(1), (std::vector<uint32_t>{1, 16385, 8193}));
  EXPECT_EQ(MobjList->FindMobjFromKey(1), a);
  EXPECT_EQ(BucketKeys(1), (std::vector<uint32_t>{1, 16385, 8193})) << "index 0 stays";
  EXPECT_EQ(MobjList->FindMobjFromKey(24577), nullptr);

  EXPECT_TRUE(MobjList->Remove(a));
  EXPECT_EQ(BucketKeys(1), (std::vector<uint32_t>{8193, 16385})) << "the last item fills the hole";
  EXPECT_FALSE(MobjList->Remove(a));
  EXPECT_EQ(MobjList->FindMobjFromKey(1), nullptr);
  MobjList->Clear();
  EXPECT_TRUE(BucketKeys(1).empty());
}

TEST_F(MobjKeys, RingLookupSkipsRemovedObjectsAndKeyZero) {
  mobj_t* first = NewMobj();
  mobj_t* second = NewMobj();
  mobj_t* keyless = NewMobj();
  keyless->key = 0;
  EXPECT_EQ(P_FindMobjFromKey(second->key), second);
  EXPECT_EQ(P_FindMobjFromKey(0), nullptr);
  EXPECT_EQ(P_FindMobjFromKey(12345), nullptr);
  P_RemoveThinker(&first->thinker);
  EXPECT_EQ(P_FindMobjFromKey(first->key), nullptr);
  // Another thinker kind with the same bytes where the key would be is not a map object.
  mobj_t* fake = MobjWithKey(77);
  fake->thinker.function = [](thinker_t*) {};
  P_AddThinker(&fake->thinker);
  EXPECT_EQ(P_FindMobjFromKey(77), nullptr);
  EXPECT_EQ(MobjList->FindMobjFromKey(77), nullptr);
}

// Capacity grows by 4 up to 16, by 16 up to 128, by 128 up to 1024 and then by 256. The 1281st
// item is the first that 1280 places can't hold, which forces the step to 1536.
TEST(SmartPointerList, GrowsInTheGivenSteps) {
  TSmartPointerList list;
  std::vector<int32_t> capacities;
  std::vector<int32_t> items(1281);
  for (int32_t& item : items) {
    list.Add(&item);
    if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
  }
  std::vector<int32_t> expected{4, 8, 12, 16};
  for (int32_t c = 32; c <= 128; c += 16) expected.push_back(c);
  for (int32_t c = 256; c <= 1024; c += 128) expected.push_back(c);
  expected.push_back(1280);
  expected.push_back(1536);
  EXPECT_EQ(capacities, expected);
  EXPECT_EQ(list.Count(), 1281);
  EXPECT_EQ(list.Item(1280), &items[1280]);
  EXPECT_EQ(list.Item(1281), nullptr);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(SmartPointerList, RemoveAndMoveTowardFront) {
  TSmartPointerList list;
  int32_t v[5];
  for (int32_t& x : v) list.Add(&x);
  auto order = [&] {
    std::vector<int32_t*> o;
    for (int32_t i = 0; i < list.Count(); i++) o.push_back(static_cast<int32_t*>(list.Item(i)));
    return o;
  };
  // The first index, the count itself and a negative index all leave the order alone.
  list.MoveTowardFront(0);
  list.MoveTowardFront(5);
  list.MoveTowardFront(-1);
  EXPECT_EQ(order(), (std::vector<int32_t*>{&v[0], &v[1], &v[2], &v[3], &v[4]}));
  list.MoveTowardFront(3);
  EXPECT_EQ(order(), (std::vector<int32_t*>{&v[0], &v[3], &v[2], &v[1], &v[4]}));
  int32_t absent;
  EXPECT_FALSE(list.Remove(&absent));
  // The last item, v[4], moves into the hole at index 1. Removing v[1] afterwards takes the last
  // item, so nothing else moves.
  EXPECT_TRUE(list.Remove(&v[3]));
  EXPECT_EQ(order(), (std::vector<int32_t*>{&v[0], &v[4], &v[2], &v[1]}));
  EXPECT_TRUE(list.Remove(&v[1]));
  EXPECT_EQ(order(), (std::vector<int32_t*>{&v[0], &v[4], &v[2]}));
}

}  // namespace
