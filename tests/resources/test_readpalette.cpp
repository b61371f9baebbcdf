/*
 * Checks that the palette lump number is kept while a directory stays loaded, and looked up again
 * after W_ShutDown.
 */
#include <gtest/gtest.h>

#include "picture_fixtures.h"
#include "resources/v_readpalette.h"

namespace {

class ReadPalette : public TPaletteLumpTest {};

}  // namespace

TEST_F(ReadPalette, KeepsTheFirstLumpNumberFound) {
  ASSERT_EQ(V_PaletteLumpNum(), 0);
  const uint8_t* p = V_CachePaletteLump(ZONE_STATIC);
  EXPECT_EQ(p[3 * 10 + 1], 245);
  AddLump("PALETTE", std::string(768, '\1'));  // a later load adds another
  // The plain lookup now gives the newer lump 1, while the palette functions stay with lump 0.
  EXPECT_EQ(W_CheckNumForName("PALETTE"), 1);
  EXPECT_EQ(V_PaletteLumpNum(), 0);
  EXPECT_EQ(V_CachePaletteLump(ZONE_STATIC)[0], 0);
}

TEST_F(ReadPalette, ANewDirectoryIsLookedUpAgainAndAbsenceIsFatal) {
  ASSERT_EQ(V_PaletteLumpNum(), 0);
  W_ShutDown();
  SetDirectory({"OTHER", "PALETTE"});
  EXPECT_EQ(V_PaletteLumpNum(), 1);
  W_ShutDown();
  SetDirectory({"OTHER"});
  EXPECT_THROW(V_PaletteLumpNum(), TFatalError);
}
