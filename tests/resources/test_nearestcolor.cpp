#include <gtest/gtest.h>

#include <cstdint>

#include "resources/v_nearestcolor.h"
#include "resources/v_nearestgrid.h"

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

// The grid answers as the plain search, the nearest itself excluded too, on
// a scattered palette and on one of repeated greys full of ties, whatever
// its box size.
TEST(NearestColor, GridAnswersAsThePlainSearch) {
  uint32_t scattered[256], greys[256];
  uint32_t seed = 12345;
  for (int i = 0; i < 256; i++) {
    seed = seed * 1103515245u + 12345u;
    scattered[i] = (seed >> 8) & 0xFFFFFF;
    greys[i] = 0x010101u * static_cast<uint32_t>((i % 40) * 6);
  }
  for (const uint32_t* palette : {scattered, greys}) {
    const TNearestColorGrid grids[] = {TNearestColorGrid(palette), TNearestColorGrid(palette, 5)};
    for (uint32_t r = 0; r < 256; r += 5)
      for (uint32_t g = 0; g < 256; g += 5)
        for (uint32_t b = 0; b < 256; b += 5) {
          const uint32_t colour = (r << 16) | (g << 8) | b;
          const int32_t nearest = V_NearestColorIndex(palette, colour, 0, 255);
          const int32_t second = V_NearestColorIndexExcept(palette, colour, 0, 255, nearest);
          for (const TNearestColorGrid& grid : grids) {
            ASSERT_EQ(grid.Nearest(colour), nearest) << std::hex << colour;
            ASSERT_EQ(grid.NearestExcept(colour, nearest), second) << std::hex << colour;
          }
        }
  }
}

}  // namespace
