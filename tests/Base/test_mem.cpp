/*
 * Checks the memory helpers through what they leave behind: bytes in buffers, pointer variables
 * and the running total of declared sizes. The allocation tests read AllocatedBytes() first and
 * compare against that start value, so blocks held elsewhere do not disturb them. The fill tests
 * run once for each value of the global MMXEnabled and frame the target with guard bytes, which
 * shows writes that are too short as well as too long.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Base/m_mem.h"
#include "support/test_support.h"

namespace {

// Runs every fill case with the streaming path off and on.
class MemFillTest : public ::testing::TestWithParam<bool> {
 protected:
  // The old switch is saved before it is overwritten, so that TearDown can hand the global back
  // unchanged to later tests.
  void SetUp() override {
    saved_ = MMXEnabled;
    MMXEnabled = GetParam();
  }
  void TearDown() override { MMXEnabled = saved_; }

 private:
  bool saved_ = false;
};

}  // namespace

TEST(MemAlloc, TotalFollowsDeclaredSizes) {
  const int32_t start = AllocatedBytes();
  EXPECT_EQ(MemAlloc(0), nullptr);
  EXPECT_EQ(AllocatedBytes(), start);

  void* p = MemAlloc(100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(AllocatedBytes(), start + 100);
  std::memset(p, 0xAB, 100);

  MemRealloc(p, 100, 100);
  EXPECT_EQ(AllocatedBytes(), start + 100);
  // The total moves by new size minus old size, here 300 - 100 = 200.
  MemRealloc(p, 100, 300);
  EXPECT_EQ(AllocatedBytes(), start + 300);
  EXPECT_EQ(static_cast<uint8_t*>(p)[99], 0xAB);  // contents kept
  MemRealloc(p, 300, 0);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(AllocatedBytes(), start);

  void* empty = nullptr;
  // There is no block behind the null pointer, so the declared 50 bytes must not be subtracted.
  MemRelease(empty, 50);
  EXPECT_EQ(AllocatedBytes(), start);
  MemRealloc(empty, 0, 16);  // an empty variable gets a new block
  ASSERT_NE(empty, nullptr);
  MemRelease(empty, 16);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(AllocatedBytes(), start);
}

TEST(MemAlloc, ZeroedAndAlignedBlocks) {
  const int32_t start = AllocatedBytes();
  auto* z = static_cast<uint8_t*>(MemAllocZero(1000));
  EXPECT_EQ(std::count(z, z + 1000, 0), 1000);
  MemRelease(z, 1000);

  for (int64_t alignment : {8, 16, 64, 4096}) {
    int64_t size = 100;
    void* raw = nullptr;
    auto* p = static_cast<uint8_t*>(MemAllocAligned(size, alignment, raw));
    // Both size and raw are changed by the call: size grows by the alignment, to 164 for 64, and
    // raw receives the start of the block. The release below needs these two, not p.
    EXPECT_EQ(size, 100 + alignment);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
    // Strictly greater: a block that is already aligned still moves up by one full alignment,
    // which the enlarged size has room for.
    EXPECT_GT(p, static_cast<uint8_t*>(raw));
    std::memset(p, 1, 100);  // the caller's 100 bytes fit inside the raw block
    MemRelease(raw, size);
  }
  EXPECT_EQ(AllocatedBytes(), start);
  int64_t size = 10;
  void* raw = nullptr;
  // 12 is not a power of two, unlike the alignments above.
  EXPECT_THROW(MemAllocAligned(size, 12, raw), TFatalError);
}

TEST(MemAlloc, TotalBeyondInt32IsKeptAndReportedSaturated) {
  const int32_t start = AllocatedBytes();
  void* p = MemAlloc(16);
  // Declared sizes are only counted, so a large "old size" moves the total
  // without touching memory.
  MemRealloc(p, 16, 32);
  MemRelease(p, int64_t{3} << 31);
  EXPECT_EQ(AllocatedBytes(), INT32_MIN);
  p = MemAlloc(8);
  // The negative size undoes the excess: start + 32 - 3 * 2^31 + 8 is the total here, and
  // subtracting this size brings it back to start. That works only if the total is kept wider than
  // the 32 bits it is reported in.
  MemRelease(p, -(int64_t{3} << 31) + 32 + 8);
  EXPECT_EQ(AllocatedBytes(), start);
}

TEST(MemAlloc, FreeAndClearEmptiesFirst) {
  struct TProbe {
    TProbe** seen;
    // The destructor looks at the variable that held the object, so it sees whether that was
    // cleared before the delete.
    ~TProbe() { EXPECT_EQ(*seen, nullptr); }
  };
  TProbe* obj = nullptr;
  obj = new TProbe{&obj};
  FreeAndClear(obj);
  EXPECT_EQ(obj, nullptr);
}

TEST(MemCopy, HandlesOverlap) {
  char text[] = "abcdefgh";
  // A plain forward byte copy would read bytes it had already overwritten and give "abababah".
  MemCopy(text + 2, text, 5);
  EXPECT_STREQ(text, "ababcdeh");
  EXPECT_EQ(MemCopyRet(text, text + 1, 3), text);
  EXPECT_STREQ(text, "babbcdeh");
  MemCopy(text, nullptr, 0);
}

TEST_P(MemFillTest, EveryCountAndOffsetFillsExactlyItsRange) {
  // Offsets 0-7 cover every alignment; counts cover the single, 8-byte and
  // 64-byte steps. Guard bytes on both sides must stay untouched.
  std::vector<uint8_t> buf(800);
  // Rounding up to 64 bytes costs at most 63 of the 800, which leaves room for the 600 guard
  // bytes. The furthest byte checked is 8 + 7 + 130 * 4 + 7 = 542.
  auto* base = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buf.data()) + 63) & ~uintptr_t{63});
  for (int offset = 0; offset < 8; ++offset) {
    for (int count : {0, 1, 7, 8, 9, 63, 64, 65, 127, 130}) {
      SCOPED_TRACE(::testing::Message() << "offset " << offset << " count " << count);
      uint8_t* d = base + 8 + offset;
      auto check = [&](int bytes, auto expect) {
        for (int i = -8; i < bytes + 8; ++i) {
          bool inside = i >= 0 && i < bytes;
          ASSERT_EQ(d[i], inside ? expect(i) : 0xEE) << "byte " << i;
        }
      };
      std::memset(base, 0xEE, 600);
      MemFill(d, 0x5A, count);
      check(count, [](int) { return 0x5A; });

      std::memset(base, 0xEE, 600);
      // The 16-bit and 32-bit fills count elements, not bytes, and store the low byte first, so
      // 0x34 is expected at even positions.
      MemFill16(d, 0x1234, count);
      check(count * 2, [](int i) { return i % 2 ? 0x12 : 0x34; });

      std::memset(base, 0xEE, 600);
      MemFill32(d, 0xA1B2C3D4u, count);
      check(count * 4, [](int i) { return (0xA1B2C3D4u >> (8 * (i % 4))) & 0xFF; });

      std::memset(base, 0xEE, 600);
      MemFill32Plain(d, 0x01020304u, count);
      check(count * 4, [](int i) { return 4 - i % 4; });

      std::memset(base, 0xEE, 600);
      MemZero(d, count);
      check(count, [](int) { return 0; });
    }
  }
}

TEST_P(MemFillTest, OddWordCountOnAlignedDestinationWritesTheLastWord) {
  // 19 words are 76 bytes: one 64-byte step, one 8-byte step and a single word left over. The
  // twentieth word is the guard.
  alignas(8) uint32_t words[20] = {};
  MemFill32(words, 0xDEADBEEFu, 19);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(words[i], 0xDEADBEEFu) << i;
  EXPECT_EQ(words[19], 0u);
}

INSTANTIATE_TEST_SUITE_P(Paths, MemFillTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Streaming" : "Plain"; });
