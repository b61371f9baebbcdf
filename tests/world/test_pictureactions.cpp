// The picture actions: wall scrolling, set and swapped wall textures and
// flats, and the three-picture cycle.
#include <gtest/gtest.h>

#include "map_action_fixture.h"

namespace {

// Textures STONE 1, WOOD 2, METAL 3, TZXW0005..7 4..6; flats FLOOR 0, CEIL
// 1, TZXF0005..7 3..5.
class PictureActions : public TMapActionTest {
 protected:
  // Line 6's front side: top STONE, no middle, bottom WOOD; back side: no
  // top, middle METAL, bottom STONE.
  TMapBuilder Map() override {
    TMapBuilder map = TwoRoomsWithNode();
    map.sides[6].top = "STONE";
    map.sides[6].bottom = "WOOD";
    map.sides[7].middle = "METAL";
    map.sides[7].bottom = "STONE";
    return map;
  }
  struct tiers_t {
    int16_t top, middle, bottom;
    bool operator==(const tiers_t&) const = default;
  };
  static tiers_t Tiers(int32_t side) {
    return {Sides[side].TopTexture, Sides[side].MiddleTexture, Sides[side].BottomTexture};
  }
  // Writes three 16-bit values from offset 40. The flat actions use the same layout, with a sector
  // number in the first one.
  static TActionBytes LinePicture(int32_t line, int32_t picture, int32_t part) {
    return TActionBytes().I16(40, line).I16(42, picture).I16(44, part);
  }
};

// Picture 4 means the name TZXW0005, one higher than the number, and that is texture 4 here. Part
// 0 changes the top and middle, part 256 the middle and bottom, and part 1 nothing. A tier without
// a texture stays at 0.
TEST_F(PictureActions, SetWallTextureWhereTheSideHasOne) {
  const struct {
    int32_t part;
    tiers_t front, back;
  } cases[] = {
      {0, {4, 0, 2}, {0, 4, 1}},
      {256, {1, 0, 4}, {0, 4, 4}},
      {1, {1, 0, 2}, {0, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    // Loaded anew for each case, so the textures set by the case before are gone.
    LoadGeometry(Map());
    LoadAction(2, LinePicture(6, 4, c.part));
    Tics(1);
    EXPECT_EQ(Tiers(6), c.front);
    EXPECT_EQ(Tiers(7), c.back);
    EXPECT_TRUE(Finished());
  }
  LoadAction(2, LinePicture(6, 9, 0));
  EXPECT_EQ(FatalText([] { Tics(1); }), "R_TextureNumForName(): TZXW0010 not found!");
}

TEST_F(PictureActions, SetAndSwapFlats) {
  // Part 257 picks the floor and 256 the ceiling. Picture 4 is TZXF0005, flat 3, so the numbers
  // differ by one where textures match.
  LoadAction(3, LinePicture(1, 4, 257));
  Tics(1);
  EXPECT_EQ(Sectors[1].FloorPicture, 3);
  EXPECT_EQ(Sectors[1].CeilingPicture, 1);
  EXPECT_TRUE(Finished());
  LoadAction(3, LinePicture(1, 5, 256));
  Tics(1);
  EXPECT_EQ(Sectors[1].CeilingPicture, 4);

  LoadAction(5, LinePicture(0, 6, 0));
  Tics(1);
  EXPECT_EQ(Sectors[0].CeilingPicture, 5);
  EXPECT_EQ(Field32(46), static_cast<int32_t>(0xFFFFDDDD));
  EXPECT_TRUE(Finished());
  // The first run kept the old ceiling, so each restart trades the two: 5, then 1, then 5.
  Restart();
  Tics(1);
  EXPECT_EQ(Sectors[0].CeilingPicture, 1);
  Restart();
  Tics(1);
  EXPECT_EQ(Sectors[0].CeilingPicture, 5);
}

TEST_F(PictureActions, SwapWallTexturesTradesWithTheStoredSet) {
  LoadAction(4, LinePicture(6, 5, 0));
  Tics(1);
  // The 16-bit view of the field checked next: 0xDDDD read as a signed number is 56797 - 65536 =
  // -8739.
  EXPECT_EQ(Field16(46), -8739);
  EXPECT_EQ(Field32(46), static_cast<int32_t>(0xFFFFDDDD));
  EXPECT_EQ(Tiers(6), (tiers_t{5, 0, 2}));
  EXPECT_EQ(Tiers(7), (tiers_t{0, 5, 1}));
  const char* before[6] = {"STONE", "-", "WOOD", "-", "METAL", "STONE"};
  // The old names lie in six slots of eight bytes from offset 50: top, middle and bottom of the
  // front, then of the back. A name of eight letters has no closing zero, hence the bounded
  // length.
  for (int32_t slot = 0; slot < 6; slot++) {
    const auto* name = reinterpret_cast<const char*>(TarnoActions[0].bytes + 50 + 8 * slot);
    EXPECT_EQ(std::string(name, strnlen(name, 8)), before[slot]) << slot;
  }
  Restart();
  Tics(1);
  EXPECT_EQ(Tiers(6), (tiers_t{1, 0, 2}));
  EXPECT_EQ(Tiers(7), (tiers_t{0, 3, 1}));

  // A one-sided wall keeps "-" for its missing back side.
  LoadAction(4, LinePicture(0, 5, 256));
  Tics(1);
  // Offset 74 is slot 3, the back's top: 50 + 3 x 8.
  const auto* back = reinterpret_cast<const char*>(TarnoActions[0].bytes + 74);
  EXPECT_EQ(std::string(back, 8), std::string("-\0\0\0\0\0\0\0", 8));
}

TEST_F(PictureActions, CycleShowsTheThirdPictureFirst) {
  for (int32_t period : {35, 0}) {
    SCOPED_TRACE(period);
    LoadAction(6, TActionBytes().I32(40, period).List16(44, {4, 5, 6}));
    // A period below one lasts one tic.
    const int32_t length = period < 1 ? 1 : period;
    // Texture 4 (flat 3) shows TZXW0007 (5), TZXW0006, TZXW0005, again.
    const int32_t shown[4][2] = {{6, 5}, {5, 4}, {4, 3}, {6, 5}};
    for (const auto& s : shown) {
      for (int32_t t = 0; t < length; t++) {
        Tics(1);
        // Textures and flats run in step, from the third picture down to the first and round
        // again; the action never finishes by itself.
        ASSERT_EQ(textures.texturetranslation[4], s[0]);
        ASSERT_EQ(textures.flattranslation[3], s[1]);
      }
    }
    EXPECT_FALSE(Finished());
  }
}

TEST_F(PictureActions, ScrollWallByMode) {
  const struct {
    int32_t mode;
    fixed_t texture, row;  // per tic at speed 3
  } cases[] = {
      {0, -3 * U, 0}, {1, 3 * U, 0}, {255, 3 * U, 0}, {2, 0, 3 * U}, {3, 0, -3 * U}, {4, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    LoadGeometry(Map());
    LoadAction(0, TActionBytes().I16(40, 6).I8(42, c.mode).I8(43, 3));
    // Two tics show that the offsets add up: mode 1 at speed 3 moves 6 units, on both sides of the
    // line.
    Tics(2);
    for (int32_t side : {6, 7}) {
      EXPECT_EQ(Sides[side].TextureOffset, 2 * c.texture);
      EXPECT_EQ(Sides[side].RowOffset, 2 * c.row);
    }
    // The flag is set even for mode 4, which moves nothing; it takes a speed of zero, as below, to
    // leave it clear.
    EXPECT_EQ(Lines[6].wallflags & 0x10000000u, 0x10000000u);
    EXPECT_FALSE(Finished());
  }
  LoadGeometry(Map());
  LoadAction(0, TActionBytes().I16(40, 6).I8(42, 1));
  Tics(2);
  EXPECT_EQ(Sides[6].TextureOffset, 0);
  EXPECT_EQ(Lines[6].wallflags & 0x10000000u, 0u);
}

TEST_F(PictureActions, SideNumberZeroIsASide) {
  // Line 0 is a one-sided wall whose front is side 0.
  ASSERT_EQ(Lines[0].sidenum[0], 0);
  // Zero is a valid side number, so it must not be read as "no side".
  LoadAction(0, TActionBytes().I16(40, 0).I8(42, 2).I8(43, 5));
  Tics(1);
  EXPECT_EQ(Sides[0].RowOffset, 5 * U);
}

TEST_F(PictureActions, SideNumbersOutsideTheLevelAreWarned) {
  TCapturePrint print;
  LoadActions({{0, TActionBytes().I16(40, 6).I8(42, 1).I8(43, 2)}, {2, LinePicture(40, 4, 0)}});
  // Only the back side is out of range. The front still scrolls 2 units in each of the two tics,
  // and each warning appears once although the actions ran twice.
  Lines[6].sidenum[1] = 99;
  Tics(2);
  EXPECT_EQ(Sides[6].TextureOffset, 4 * U);
  EXPECT_EQ(print.Text(),
            "I_Warning: TZ_RunActions(): Action 0: side 99 is outside the level\r\n"
            "I_Warning: TZ_RunActions(): Action 1: line 40 is outside the level\r\n");
}

}  // namespace
