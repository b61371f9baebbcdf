/*
 * Checks the mapping from flat names to terrain type numbers, in which a name must match whole and
 * an unlisted one gives 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "world/p_terrain.h"

namespace {

TEST(Terrain, FlatNamesGiveTheirTypeWithoutRegardToCase) {
  const struct {
    const char* name;
    int32_t type;
  } cases[] = {
      {"TZXF0123", 8}, {"tzxf0123", 8}, {"TzXf0125", 8}, {"TZXF0122", 7}, {"TZXF0120", 7}, {"TZXF0088", 6},
      {"TZXF0091", 0}, {"SLIME12", 4},  {"slime01", 4},  {"SLIME13", 0},  {"SLIME1", 0},   {"F_SKY1", 1},
      {"FWATER4", 2},  {"LAVA1", 3},    {"NUKAGE3", 5},  {"NUKAGE4", 0},  {"END", 0},      {"", 0},
      {"TZXF01234", 0},  // no prefix match
  };
  for (const auto& c : cases) EXPECT_EQ(P_TerrainTypeForFlatName(c.name), c.type) << c.name;
}

TEST(Terrain, AZeroByteEndsNoName) {
  // The explicit length 6 keeps the zero byte in the string, so the name is not "LAVA1", which
  // gives 3.
  EXPECT_EQ(P_TerrainTypeForFlatName(std::string("LAVA1\0", 6)), 0);
}

}  // namespace
