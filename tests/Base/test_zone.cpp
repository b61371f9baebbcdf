/*
 * Tests the zone allocator, which hands out tagged blocks with a header in front and keeps the
 * live ones in an array. A block may have an owner variable, a pointer that the zone fills on
 * allocation and clears on freeing. Freeing moves the last array entry into the gap, so array
 * order means nothing and the tests compare sorted tags or look at index values. Each test runs
 * between Z_Init and Z_ShutDown, and those that shut the zone down themselves start it again for
 * TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "support/test_support.h"

namespace {

class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override { Z_Init(); }
  void TearDown() override { Z_ShutDown(); }
};

// Sorted, since the order of blocks in the array depends on what was freed before.
std::vector<int32_t> LiveTags() {
  std::vector<int32_t> tags;
  for (int32_t i = 0; i < Z_BlockCount(); ++i) tags.push_back(Z_BlockInfo(Z_BlockAt(i)).tag);
  std::sort(tags.begin(), tags.end());
  return tags;
}

TEST_F(ZoneTest, BlocksCountInAllocatedBytesWithTheirHeaderAndStayAligned) {
  const int32_t before = AllocatedBytes();
  void* a = Z_Malloc(100, ZONE_STATIC, nullptr);
  void* b = Z_Malloc(0, ZONE_LEVEL, nullptr);
  void* c = Z_Malloc(3, ZONE_CACHE, nullptr);
  // Takes off the 103 bytes asked for and three headers; what is left is the block array. It stays
  // allocated after the three frees.
  const int32_t arraybytes = AllocatedBytes() - before - (100 + 0 + 3 + 3 * ZONE_HEADER_SIZE);
  EXPECT_GT(arraybytes, 0);  // the block array itself comes from the counted allocator
  for (void* p : {a, b, c}) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  EXPECT_EQ(Z_BlockInfo(a).size, 100);
  Z_Free(a);
  Z_Free(b);
  Z_Free(c);
  EXPECT_EQ(AllocatedBytes() - before, arraybytes);
  Z_ShutDown();
  // The starting count was taken after Z_Init, so it already includes LEGACY_ZONE_SIZE, which goes
  // away together with the array.
  EXPECT_EQ(AllocatedBytes(), before - LEGACY_ZONE_SIZE);
  Z_Init();
}

TEST_F(ZoneTest, FreeingClearsOwnerVariablesButShutDownLeavesThem) {
  uint8_t* one = nullptr;
  int32_t* two = nullptr;
  char* three = nullptr;
  void* data = Z_Malloc(8, ZONE_STATIC, &one);
  EXPECT_EQ(one, data);
  Z_Malloc(4, ZONE_LEVEL, &two);
  Z_Malloc(4, ZONE_LEVELSPEC, &three);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(Z_BlockInfo(two).owner, static_cast<void*>(&two));

  Z_Free(one);
  EXPECT_EQ(one, nullptr);
  // The range runs from ZONE_LEVEL up to 99 and takes in ZONE_LEVELSPEC as well.
  Z_FreeTags(ZONE_LEVEL, 99);
  EXPECT_EQ(two, nullptr);
  EXPECT_EQ(three, nullptr);

  Z_Malloc(4, ZONE_STATIC, &one);
  Z_ShutDown();
  // The variable still holds the old address, which must not be used any more: shutting down
  // releases blocks without visiting their owners.
  EXPECT_NE(one, nullptr);
  Z_Init();
}

TEST_F(ZoneTest, FreeMovesTheLastBlockIntoTheHole) {
  for (int32_t i = 0; i < 5; ++i) {
    void* blocks[5];
    for (int32_t k = 0; k < 5; ++k) blocks[k] = Z_Malloc(k + 1, ZONE_STATIC, nullptr);
    Z_Free(blocks[i]);
    ASSERT_EQ(Z_BlockCount(), 4);
    if (i < 4) {
      // Freeing slot 1 of 5, for instance, puts the block from slot 4 there and sets its index to
      // 1. Freeing slot 4 moves nothing.
      EXPECT_EQ(Z_BlockAt(i), blocks[4]) << "freed " << i;
      EXPECT_EQ(Z_BlockInfo(blocks[4]).index, i);
    }
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(Z_BlockInfo(Z_BlockAt(k)).index, k);
    // Asking for a slot past the last live block gives null.
    EXPECT_EQ(Z_BlockAt(4), nullptr);
    Z_FreeTags(ZONE_STATIC, ZONE_STATIC);
    ASSERT_EQ(Z_BlockCount(), 0);
  }
}

TEST_F(ZoneTest, FreeTagsFreesOnlyTheRange) {
  for (int32_t tag : {1, 50, 2, 51, 3, 101, 50, 99, 100, 51, 1})
    Z_Malloc(16, tag, nullptr);
  // Both ends belong to the range: 50 and 99 are freed, while 3 and 100 stay.
  EXPECT_TRUE(Z_FreeTags(50, 99));
  EXPECT_EQ(LiveTags(), (std::vector<int32_t>{1, 1, 2, 3, 100, 101}));
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  EXPECT_EQ(LiveTags(), (std::vector<int32_t>{1, 1, 2, 3, 100}));
}

TEST_F(ZoneTest, FreeTagsSeesEveryBlockOnceWhateverTheOrder) {
  // Runs of blocks in range at the end, the start and in between.
  const int32_t tags[] = {50, 50, 1, 50, 2, 50, 50, 50, 3, 51, 51};
  // Sized once and never grown, because the zone keeps the addresses of these elements.
  std::vector<void*> owners(std::size(tags));
  for (size_t i = 0; i < std::size(tags); ++i) Z_Malloc(8, tags[i], &owners[i]);
  // Each freed block brings the last one into its slot. A walk that went straight on could miss
  // the block that was moved, which is why the list ends in blocks that are in range.
  Z_FreeTags(50, 51);
  EXPECT_EQ(LiveTags(), (std::vector<int32_t>{1, 2, 3}));
  for (size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ(owners[i] == nullptr, tags[i] >= 50) << i;
}

TEST_F(ZoneTest, ChangeTagMovesABlockIntoAnotherClass) {
  void* p = Z_Malloc(8, ZONE_CACHE, nullptr);
  Z_ChangeTag(p, ZONE_LEVEL);
  // The block now has the level tag, so freeing the cache class must pass it by.
  Z_FreeTags(ZONE_CACHE, ZONE_CACHE);
  EXPECT_EQ(Z_BlockCount(), 1);
  Z_FreeTags(50, 99);
  EXPECT_EQ(Z_BlockCount(), 0);
}

TEST_F(ZoneTest, ReallocKeepsContentsAndFollowsItsRules) {
  uint8_t* owner = nullptr;
  auto* p = static_cast<uint8_t*>(Z_Malloc(8, ZONE_LEVEL, &owner));
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(i + 1);

  // The same size changes nothing, not even the tag.
  EXPECT_EQ(Z_Realloc(p, 8, ZONE_CACHE, nullptr), p);
  // With an unchanged size, the tag and owner passed to Z_Realloc are ignored.
  EXPECT_EQ(Z_BlockInfo(p).tag, ZONE_LEVEL);
  EXPECT_EQ(Z_BlockInfo(p).owner, static_cast<void*>(&owner));

  // Growing with the same owner variable leaves it on the new block.
  auto* q = static_cast<uint8_t*>(Z_Realloc(p, 20, ZONE_STATIC, &owner));
  // Freeing the old block clears its owner variable, so the new address has to be what remains
  // there in the end.
  EXPECT_EQ(owner, q);
  EXPECT_EQ(Z_BlockInfo(q).tag, ZONE_STATIC);
  EXPECT_EQ(Z_BlockCount(), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(q[i], i + 1);

  // Shrinking to a new owner clears the old one.
  uint8_t* other = nullptr;
  auto* r = static_cast<uint8_t*>(Z_Realloc(q, 3, ZONE_STATIC, &other));
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(other, r);
  EXPECT_EQ(Z_BlockInfo(r).size, 3);
  // Shrinking copies only what fits: the third byte survives as the last of the new block.
  EXPECT_EQ(r[2], 3);

  // Size 0 frees the block, clears its owner and returns null; with a null pointer as well,
  // nothing happens.
  EXPECT_EQ(Z_Realloc(r, 0, ZONE_STATIC, nullptr), nullptr);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(Z_BlockCount(), 0);
  EXPECT_EQ(Z_Realloc(nullptr, 0, ZONE_STATIC, nullptr), nullptr);
  // A null pointer makes this a plain allocation that fills in the owner.
  void* fresh = Z_Realloc(nullptr, 5, ZONE_SOUND, &other);
  EXPECT_EQ(other, fresh);
  EXPECT_EQ(Z_BlockInfo(fresh).tag, ZONE_SOUND);
}

TEST_F(ZoneTest, BlockArrayGrowsInSteps) {
  std::vector<int32_t> steps{Z_BlockCapacity()};
  // One more than 400, so that the last block forces the step from 400 to 592. The 65th does the
  // same from 64 to 144.
  for (int i = 0; i < 401; ++i) {
    Z_Malloc(1, ZONE_STATIC, nullptr);
    if (Z_BlockCapacity() != steps.back()) steps.push_back(Z_BlockCapacity());
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 64, 144, 256, 400, 592}));
  Z_FreeTags(ZONE_STATIC, ZONE_STATIC);
  EXPECT_EQ(Z_BlockCapacity(), 592);  // the array never shrinks
}

TEST_F(ZoneTest, MallocAliasGivesAnOrdinaryBlock) {
  void* owner = nullptr;
  void* p = Z_MallocAlias(32, ZONE_STATIC, &owner);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(owner, p);
  Z_Free(p);
  EXPECT_EQ(owner, nullptr);
}

TEST_F(ZoneTest, BadPointersAndSizesAreFatal) {
  // Aligned like a real block and used from offset 32, so there are 32 zero bytes in front of the
  // pointer where a header would be.
  alignas(16) uint8_t foreign[64] = {};
  void* freed = Z_Malloc(8, ZONE_STATIC, nullptr);
  void* live = Z_Malloc(8, ZONE_STATIC, nullptr);
  Z_Free(freed);
  EXPECT_THROW(Z_Free(nullptr), TFatalError);
  EXPECT_THROW(Z_Free(foreign + 32), TFatalError);
  EXPECT_THROW(Z_Free(freed), TFatalError);
  // Keeps the 16-byte alignment but is not the start of a block, so alignment alone cannot be what
  // is tested.
  EXPECT_THROW(Z_Free(static_cast<uint8_t*>(live) + 16), TFatalError);
  EXPECT_THROW(Z_ChangeTag(freed, 1), TFatalError);
  EXPECT_THROW(Z_Realloc(freed, 4, 1, nullptr), TFatalError);
  EXPECT_THROW(Z_Malloc(-1, ZONE_STATIC, nullptr), TFatalError);
  EXPECT_THROW(Z_Realloc(live, -1, ZONE_STATIC, nullptr), TFatalError);
  // Nothing was lost on the way.
  EXPECT_EQ(Z_BlockCount(), 1);
  // The one block still live is where it was, so none of the refused calls changed the array.
  EXPECT_EQ(Z_BlockAt(0), live);
}

TEST_F(ZoneTest, ADamagedHeaderIsFatal) {
  void* keep = Z_Malloc(8, ZONE_STATIC, nullptr);
  auto* p = static_cast<uint32_t*>(Z_Malloc(8, ZONE_STATIC, nullptr));
  p[-3] = 0;  // a caller writing in front of its block hits the magic word
  try {
    Z_Free(p);
    FAIL() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
  // The error comes before anything is removed, so the damaged block is still counted along with
  // the good one.
  EXPECT_EQ(Z_BlockCount(), 2);
  Z_Free(keep);
}

TEST_F(ZoneTest, FatalMessagesNameTheCallerAndSize) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*call)();
    const char* text;
  } cases[] = {
      {[] { Z_Free(nullptr); }, "Z_Free(): "},
      {[] { Z_Malloc(-5, ZONE_STATIC, nullptr); }, "Z_Malloc(): Invalid block size -5\r\n"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.text;
    } catch (const TFatalError& e) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the text.
      EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
    }
  }
}

}  // namespace
