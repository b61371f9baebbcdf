#include <gtest/gtest.h>

#include <cstdint>

#include "resources/v_nearestcolor.h"

namespace {

TEST(NearestColor, DistanceTiesRangeAndExclusion) {
  uint32_t palette[256] = {};
  for (int i = 0; i < 256; i++) palette[i] = 0x101010u * static_cast<uint32_t>(i % 16);
  palette[20] = 0xFF0000;
  palette[21] = 0xFF0000;
  palette[30] = 0xFE0102;
  // Identical entries: the first wins.
  EXPECT_EQ(V_NearestColorIndex(palette, 0xFF0000, 0, 255), 20);
  // The alpha byte takes no part in the distance.
  EXPECT_EQ(V_NearestColorIndex(palette, 0xAAFF0000, 0, 255), 20);
  // Outside the range the next nearest answers.
  EXPECT_EQ(V_NearestColorIndex(palette, 0xFF0000, 22, 255), 30);
  EXPECT_EQ(V_NearestColorIndexExcept(palette, 0xFF0000, 0, 255, 20), 21);
  // Equal distances keep the lower index: 0x080808 lies between 0x000000 and 0x101010.
  EXPECT_EQ(V_NearestColorIndex(palette, 0x080808, 0, 15), 0);
  // An empty range answers its first entry.
  EXPECT_EQ(V_NearestColorIndex(palette, 0xFF0000, 40, 10), 40);
}

}  // namespace
