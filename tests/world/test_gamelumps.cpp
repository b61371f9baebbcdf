/*
 * Loads small maps carrying four extra lumps, RGRID, RMAPGRID, RACTION and RTRIGGER, and checks
 * the globals they fill. A typical case puts lumps into the fixture's square map, loads it, then
 * reads the grid arrays, the record arrays and the map's lines. Those globals outlive a load, so
 * the fixture dirties several of them first, and cases that load repeatedly free the level zone
 * between loads.
 */
#include <gtest/gtest.h>

#include <string>

#include "world/tz_grid.h"
#include "world_fixture.h"

namespace {

class GameLumps : public TWorldTest {
 protected:
  // The header and the cell count are independent, so a test can claim 320 x 128 and supply 100
  // cells. Cell 0 is -1, cell 299 is 299 and cell 40959 is 159.
  static std::string Grid(int32_t width, int32_t height, int32_t cells) {
    std::string bytes;
    TMapBuilder::Put32(bytes, {width, height});
    for (int32_t i = 0; i < cells; i++) TMapBuilder::Put16(bytes, {i % 7 == 0 ? -1 : i % 300});
    return bytes;
  }
  // Must use the same formula as Grid, or correct loads would fail the comparisons.
  static int16_t GridCell(int32_t i) { return static_cast<int16_t>(i % 7 == 0 ? -1 : i % 300); }

  // A zeroed record with the kind at bytes 32-33 and the line at 40-41, low byte first. Line -1
  // becomes FF FF.
  static std::string Action(int16_t kind, int16_t line) {
    std::string bytes(TARNOACTION_SIZE, '\0');
    bytes[32] = static_cast<char>(kind & 0xFF);
    bytes[33] = static_cast<char>(kind >> 8);
    bytes[40] = static_cast<char>(line & 0xFF);
    bytes[41] = static_cast<char>((line >> 8) & 0xFF);
    return bytes;
  }

  // Leaves a grid size, a cell and a pair behind, so a loader that forgot to reset them would show
  // up.
  void SetUp() override {
    TWorldTest::SetUp();
    LevelHasAction29 = false;
    TZ_SetGridSize(320, 128, nullptr);
    TZ_GridCells[5] = 9;
    TZ_MapGrid[5] = {1, 2};
  }
};

TEST_F(GameLumps, AbsentLumpsTakeTheirEmptyForms) {
  TMapBuilder map = Square();
  map.SetLump(ML_RMAPGRID, "RGRID", Grid(320, 128, TZ_GRIDCELLS));  // at the wrong offset
  LoadMap(map);
  EXPECT_EQ(TZ_GridWidth, 0);
  EXPECT_EQ(TZ_GridHeight, 0);
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) ASSERT_EQ(TZ_GridCells[i], -1) << i;
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) ASSERT_TRUE(TZ_MapGrid[i].x == 0 && TZ_MapGrid[i].y == 0) << i;
  EXPECT_EQ(TarnoActions, nullptr);
  EXPECT_EQ(NumTarnoActions, 0);
  EXPECT_EQ(TarnoTriggers, nullptr);
  EXPECT_EQ(NumTarnoTriggers, 0);
}

TEST_F(GameLumps, GridsOfTheConvertersSizesLoad) {
  // The first two sizes both multiply to 40960. A zero width is accepted with any of the heights
  // here, and the cells are still read.
  for (auto [w, h] : {std::pair{320, 128}, std::pair{1280, 32}, std::pair{0, 0}, std::pair{0, 77}}) {
    TMapBuilder map = Square();
    map.SetLump(ML_RGRID, "RGRID", Grid(w, h, TZ_GRIDCELLS));
    LoadMap(map);
    EXPECT_EQ(TZ_GridWidth, w);
    EXPECT_EQ(TZ_GridHeight, h);
    for (int32_t i : {0, 1, 299, 40959}) EXPECT_EQ(TZ_GridCells[i], GridCell(i)) << i;
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

TEST_F(GameLumps, OtherGridSizesAreFatal) {
  // 8192 x 524293 is 40960 in 32-bit arithmetic.
  for (auto [w, h] : {std::pair{320, 127}, std::pair{-320, -128}, std::pair{8192, 524293}}) {
    TMapBuilder map = Square();
    map.SetLump(ML_RGRID, "RGRID", Grid(w, h, TZ_GRIDCELLS));
    EXPECT_EQ(FatalText([&] { LoadMap(map); }),
              "TZ_SetGridSize(): Invalid grid size (" + std::to_string(w) + ", " + std::to_string(h) + ")");
    Z_FreeTags(ZONE_LEVEL, 99);
  }
}

TEST_F(GameLumps, AShortGridKeepsWhatItHoldsAndWarns) {
  TMapBuilder map = Square();
  map.SetLump(ML_RGRID, "RGRID", Grid(320, 128, 100));
  // The explicit length keeps the zero bytes inside the string. Nine bytes make two 4-byte pairs,
  // (5, -2) and (7, 8), and one byte left over.
  map.SetLump(ML_RMAPGRID, "RMAPGRID", std::string("\x05\x00\xfe\xff\x07\x00\x08\x00\x09", 9));
  TCapturePrint print;
  LoadMap(map);
  EXPECT_EQ(TZ_GridWidth, 320);
  EXPECT_EQ(TZ_GridCells[99], GridCell(99));
  EXPECT_EQ(TZ_GridCells[100], -1);
  EXPECT_EQ(TZ_GridCells[40959], -1);
  EXPECT_EQ(TZ_MapGrid[0].x, 5);
  EXPECT_EQ(TZ_MapGrid[0].y, -2);
  EXPECT_EQ(TZ_MapGrid[1].x, 7);
  EXPECT_EQ(TZ_MapGrid[1].y, 8);
  EXPECT_EQ(TZ_MapGrid[2].x, 0);
  EXPECT_NE(print.Text().find("I_Warning: P_LoadGrid(): RGRID holds 100 of 40960 cells\r\n"), std::string::npos);
  EXPECT_NE(print.Text().find("I_Warning: P_LoadMapGrid(): RMAPGRID holds 2 of 40960 cells\r\n"), std::string::npos);
}

TEST_F(GameLumps, AGridWithoutItsSizeIsNoGrid) {
  TMapBuilder map = Square();
  // Two bytes cannot hold the two 32-bit sizes, so even the cell dirtied in SetUp must return to
  // -1.
  map.SetLump(ML_RGRID, "RGRID", "\x40\x01");
  TCapturePrint print;
  LoadMap(map);
  EXPECT_EQ(TZ_GridWidth, 0);
  EXPECT_EQ(TZ_GridCells[5], -1);
  EXPECT_EQ(print.Text(), "I_Warning: P_LoadGrid(): RGRID holds 2 bytes, no grid size\r\n");
}

TEST_F(GameLumps, AFullMapGridIsCopied) {
  std::string pairs;
  for (int32_t i = 0; i < TZ_GRIDCELLS; i++) TMapBuilder::Put16(pairs, {i % 1000, -(i % 500)});
  TMapBuilder map = Square();
  map.SetLump(ML_RMAPGRID, "RMAPGRID", pairs);
  LoadMap(map);
  EXPECT_EQ(TZ_MapGrid[40959].x, 40959 % 1000);
  EXPECT_EQ(TZ_MapGrid[40959].y, -(40959 % 500));
}

TEST_F(GameLumps, ActionsNamingWallsMakeThemDestructible) {
  TMapBuilder map = Square();
  std::string actions;
  for (int16_t kind : {21, 24, 25}) actions += Action(kind, kind == 21 ? 0 : kind == 24 ? 1 : 2);
  actions += Action(30, 3);
  actions += Action(22, 3);  // not a wall kind: its parameter is no line
  actions += Action(21, 4);  // no such line
  actions += Action(21, -1);
  actions += Action(29, 0);
  actions += std::string(100, '\0');  // a partial record is not counted
  map.SetLump(ML_RACTION, "RACTION", actions);
  std::string triggers(2 * TARNOTRIGGER_SIZE + 5, '\x11');
  map.SetLump(ML_RTRIGGER, "RTRIGGER", triggers);
  // Loading only the geometry first leaves room to set hit points before the actions are applied.
  const int32_t marker = LoadGeometry(map);
  // A positive value survives, while -3 and the untouched zeros become 100.
  Lines[1].wallhitpoints = 5;
  Lines[2].wallhitpoints = -3;
  P_LoadTarnoSprites(P_GetGameLump(marker + ML_RACTION, "RACTION"));
  P_LoadTarnoTriggers(P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER"));
  ASSERT_EQ(NumTarnoActions, 8);
  EXPECT_EQ(P_TarnoActionKind(TarnoActions[3]), 30);
  EXPECT_EQ(Z_BlockInfo(TarnoActions).tag, ZONE_LEVEL);
  for (int i = 0; i < 4; i++) EXPECT_EQ(Lines[i].wallflags & WF_DESTRUCTIBLE, WF_DESTRUCTIBLE) << i;
  EXPECT_EQ(Lines[0].wallhitpoints, 100);
  EXPECT_EQ(Lines[1].wallhitpoints, 5);
  EXPECT_EQ(Lines[2].wallhitpoints, 100);
  EXPECT_EQ(Lines[3].wallhitpoints, 100);
  EXPECT_TRUE(LevelHasAction29);
  ASSERT_EQ(NumTarnoTriggers, 2);
  // The last byte of the second record shows that records are copied at full size; the 5 spare
  // bytes make no third one.
  EXPECT_EQ(TarnoTriggers[1].bytes[TARNOTRIGGER_SIZE - 1], 0x11);
}

TEST_F(GameLumps, UnknownLinesAndOtherKindsChangeNothing) {
  TMapBuilder map = Square();
  map.SetLump(ML_RACTION, "RACTION", Action(21, 4) + Action(28, 0));
  LoadMap(map);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(Lines[i].wallflags, 0u);
    EXPECT_EQ(Lines[i].wallhitpoints, 0);
  }
  EXPECT_FALSE(LevelHasAction29);
}

}  // namespace
