// The vertex, side and line functions and classes of PS_GAME, and wall
// textures by name: values, writes, refusals and the defaults out of range.
#include <gtest/gtest.h>

#include <string>

#include "levelapi_fixture.h"

namespace {

using VertexApi = LevelApiTest;
using SideApi = LevelApiTest;
using LineApi = LevelApiTest;
using TextureApi = LevelApiTest;

// A script holds a vertex as its index plus 1, so vertex 0 is the value 1 and differs from nil. An
// index outside the table becomes 0x7FFFFFFF; its ID then reads the same number and its
// coordinates read 0. The level has six vertices, so 5 is the last valid index.
TEST_F(VertexApi, ObjectsAreIndexPlusOne) {
  ExpectInts({
      {"LongWord(TVertex(0))", 1},
      {"TVertex(0).ID", 0},
      {"LongWord(TVertex(5))", 6},
      {"LongWord(TVertex(-1))", 0x7FFFFFFF},
      {"LongWord(TVertex(GetVertexCount))", 0x7FFFFFFF},
      {"TVertex(-1).X", 0},
      {"TVertex(GetVertexCount).ID", 0x7FFFFFFF},
      {"TVertex(2).X", 512 * U},
      {"TVertex(3).Y", 256 * U},
      {"GetVertexX(1)", 256 * U},
      {"GetVertexY(-1)", 0},
      {"GetVertexCount", 6},
      {"Vertexes.Count", 6},
      {"LongWord(Vertexes[4])", 5},
      {"LongWord(Vertexes[6])", 0x7FFFFFFF},
      {"Ord(IsValidVertex(5))", 1},
      {"Ord(IsValidVertex(6))", 0},
      {"Ord(IsValidVertex(-1))", 0},
  });
}

TEST_F(SideApi, OffsetsAndSectors) {
  // One write by function, one by property and one to side 99, which is beyond the table and is
  // ignored.
  Do("SetSideTextureOffset(1, 3 * FRACUNIT); TSide(2).RowOffset := -FRACUNIT; SetSideRowOffset(99, 5);");
  EXPECT_EQ(Sides[1].TextureOffset, 3 * U);
  EXPECT_EQ(Sides[2].RowOffset, -U);
  // The sides run from 0 to 7. Side 8 gives 0x7FFFFFFF both as a sector number and as a sector
  // object, while side 1 gives sector 1 as a number and 1 + 1 = 2 as an object.
  ExpectInts({
      {"GetSideTextureOffset(1)", 3 * U},
      {"TSide(2).RowOffset", -U},
      {"GetSideRowOffset(-1)", 0},
      {"GetSideSector(1)", 1},
      {"GetSideSector(7)", 1},
      {"GetSideSector(8)", 0x7FFFFFFF},
      {"TSide(0).Sector.ID", 0},
      {"LongWord(TSide(1).Sector)", 2},
      {"LongWord(TSide(8).Sector)", 0x7FFFFFFF},
      {"TSide(7).ID", 7},
      {"Sides.Count", 8},
      {"GetSideCount", 8},
      {"Sides[3].ID", 3},
      {"Ord(IsValidSide(8))", 0},
  });
}

TEST_F(SideApi, TexturesByName) {
  Sides[2].TopTexture = -1;  // the custom colormap FOGMAP
  // Texture 0 reads as the empty string, and so does a side outside the table, so the text alone
  // does not tell whether the side exists.
  ExpectStrs({
      {"GetSideMiddleTexture(0)", "STONE"},
      {"GetSideMiddleTexture(1)", ""},
      {"TSide(2).TopTexture", "FOGMAP"},
      {"GetSideBottomTexture(-1)", ""},
      {"TSide(8).MiddleTexture", ""},
  });
  // The middle texture each statement should leave behind. A dash or an empty name clears it to 0,
  // while an unknown name, a colormap name or FLOOR is refused and leaves the 1 that was there.
  const struct {
    std::string statement;
    int16_t middle;
  } cases[] = {
      {"SetSideMiddleTexture(0, 'wood')", 2},
      {"SetSideMiddleTexture(0, '-')", 0},
      {"SetSideMiddleTexture(0, '')", 0},
      {"SetSideMiddleTexture(0, 'NOSUCH')", 1},
      {"SetSideMiddleTexture(0, 'FOGMAP')", 1},
      {"SetSideMiddleTexture(0, 'FLOOR')", 1},
      {"TSide(0).MiddleTexture := 'WOOD'", 2},
  };
  for (const auto& c : cases) {
    // Every case starts from texture 1. A refused write can then be told from one that clears to 0
    // or sets 2.
    Sides[0].MiddleTexture = 1;
    Do(c.statement + ";");
    EXPECT_EQ(Sides[0].MiddleTexture, c.middle) << c.statement;
  }
  Do("SetSideTopTexture(3, 'stone'); TSide(4).BottomTexture := 'WOOD'; SetSideTopTexture(-1, 'WOOD');");
  EXPECT_EQ(Sides[3].TopTexture, 1);
  EXPECT_EQ(Sides[4].BottomTexture, 2);
}

TEST_F(LineApi, VertexesSidesAndSectors) {
  // The expected vertex numbers are worked out as pointer differences from the table, so the test
  // does not depend on the order in which the level numbers its vertices.
  const line_t& shared = Lines[TWO_ROOMS_SHARED_LINE];
  ExpectInts({
      {"GetLineVertex1(6)", shared.Vertex1 - Vertexes},
      {"GetLineVertex2(6)", shared.Vertex2 - Vertexes},
      {"GetLineVertex1(7)", 0x7FFFFFFF},
      {"GetLineVertex1(-1)", 0x7FFFFFFF},
      {"TLine(6).Vertex1.ID", shared.Vertex1 - Vertexes},
      {"TLine(0).Vertex2.X", Lines[0].Vertex2->x},
      {"GetLineDX(6)", shared.dx},
      {"TLine(6).DY", shared.dy},
      {"GetLineFrontSide(6)", 6},
      {"GetLineBackSide(6)", 7},
      {"GetLineBackSide(0)", -1},
      {"GetLineFrontSide(7)", 0x7FFFFFFF},
      {"GetLineBackSide(7)", 0x7FFFFFFF},
      {"GetLineFrontSector(6)", 0},
      {"GetLineBackSector(6)", 1},
      {"GetLineBackSector(0)", 0x7FFFFFFF},
      {"GetLineFrontSector(-5)", 0x7FFFFFFF},
      {"TLine(6).BackSide.ID", 7},
      {"LongWord(TLine(0).BackSide)", 0x7FFFFFFF},
      {"TLine(0).BackSide.TextureOffset", 0},
      {"TLine(6).FrontSector.ID", 0},
      {"LongWord(TLine(6).BackSector)", 2},
      {"LongWord(TLine(0).BackSector)", 0x7FFFFFFF},
      {"TLine(6).BackSector.FloorHeight", 0},
      {"TLine(6).ID", 6},
      {"TLine(7).ID", 0x7FFFFFFF},
      {"Lines.Count", 7},
      {"GetLineCount", 7},
      {"LongWord(Lines[3])", 4},
      {"LongWord(Lines[7])", 0x7FFFFFFF},
      {"Ord(IsValidLine(6))", 1},
      {"Ord(IsValidLine(7))", 0},
  });
}

TEST_F(LineApi, SpecialsAndTagsKeepSixteenBits) {
  EXPECT_EQ(Keys("FindLinesFromTag(5)", "TIntegerArray"), "1 3");
  Do("SetLineSpecial(1, 70000); TLine(2).Special := -2; SetLineTag(3, -1); TLine(4).Tag := 65540;"
     " SetLineSpecial(7, 9); SetLineTag(-1, 9);");
  EXPECT_EQ(Lines[1].Special, 4464);
  EXPECT_EQ(Lines[2].Special, -2);
  // The cast compares the bits alone, so the check holds whether the field is signed or not.
  EXPECT_EQ(static_cast<uint16_t>(Lines[3].Tag), 0xFFFF);
  EXPECT_EQ(Lines[4].Tag, 4);
  ExpectInts({
      {"GetLineSpecial(1)", 4464},
      {"TLine(2).Special", -2},
      {"GetLineTag(0)", -32768},
      {"GetLineTag(3)", -1},
      {"TLine(4).Tag", 4},
      {"GetLineSpecial(7)", 0},
      {"GetLineTag(-1)", 0},
  });
  EXPECT_EQ(Keys("FindLinesFromTag(-1)", "TIntegerArray"), "3");
  EXPECT_EQ(Keys("FindLinesFromTag(-32768)", "TIntegerArray"), "0");
  EXPECT_EQ(Keys("FindLinesFromTag(32768)", "TIntegerArray"), "");
  EXPECT_EQ(Keys("FindLinesFromTag(9)", "TIntegerArray"), "");
  // The tag is written straight into the line, past the script functions, and the search still
  // finds it. It must follow the tags as they are now; a list built when the level loads would go
  // stale.
  Lines[5].Tag = 4;
  EXPECT_EQ(Keys("FindLinesFromTag(4)", "TIntegerArray"), "4 5");
}

// Blocking, blocking monsters and transparency only on two-sided lines; the
// script trigger on any line.
TEST_F(LineApi, FlagBitsAndWhichLinesTakeThem) {
  const int32_t wall = 0, shared = TWO_ROOMS_SHARED_LINE;
  // Saved before any case runs, since the rows below use it as the expected value for the wall and
  // the loop puts it back each time.
  const int16_t wallflags = Lines[wall].flags;
  // Blocking is 1, blocking monsters 2 and the script trigger 1024, all in flags. Transparency is
  // bit 2 of the separate wallflags word, so its rows expect flags to stay as they were.
  const struct {
    std::string statement;
    int32_t line;
    int16_t flags;
    uint32_t wallbits;
  } cases[] = {
      {"SetLineIsBlocking(6, true)", shared, ML_TWOSIDED | 1, 0},
      {"SetLineIsBlockingMonsters(6, true)", shared, ML_TWOSIDED | 2, 0},
      {"TLine(6).IsBlocking := true", shared, ML_TWOSIDED | 1, 0},
      {"SetLineTransparent(6, true)", shared, ML_TWOSIDED, 2},
      {"TLine(6).Transparent := true", shared, ML_TWOSIDED, 2},
      {"SetLineTriggerScripts(6, true)", shared, ML_TWOSIDED | 1024, 0},
      {"SetLineIsBlocking(0, false)", wall, wallflags, 0},
      {"SetLineIsBlockingMonsters(0, true)", wall, wallflags, 0},
      {"SetLineTransparent(0, true)", wall, wallflags, 0},
      {"TLine(0).IsBlocking := false", wall, wallflags, 0},
      {"SetLineTriggerScripts(0, true)", wall, static_cast<int16_t>(wallflags | 1024), 0},
      {"TLine(0).TriggerScripts := true", wall, static_cast<int16_t>(wallflags | 1024), 0},
  };
  for (const auto& c : cases) {
    // Both lines are put back before every case, so a bit left by one statement cannot pass for
    // the work of the next.
    Lines[shared].flags = ML_TWOSIDED;
    Lines[shared].wallflags = 0;
    Lines[wall].flags = wallflags;
    Lines[wall].wallflags = 0;
    Do(c.statement + ";");
    EXPECT_EQ(Lines[c.line].flags, c.flags) << c.statement;
    EXPECT_EQ(Lines[c.line].wallflags, c.wallbits) << c.statement;
  }
  // All the bits are on at the start, and each call has to clear its own and no other. Only
  // ML_TWOSIDED may be left.
  Lines[shared].flags = ML_TWOSIDED | 1 | 2 | 1024;
  Lines[shared].wallflags = 2;
  Do("SetLineIsBlocking(6, false); SetLineIsBlockingMonsters(6, false); SetLineTransparent(6, false);"
     " TLine(6).TriggerScripts := false;");
  EXPECT_EQ(Lines[shared].flags, ML_TWOSIDED);
  EXPECT_EQ(Lines[shared].wallflags, 0u);
  // Blocking is left off while the other three are on, so a getter that read the wrong bit would
  // give the wrong answer. Lines outside the table read as false.
  Lines[shared].flags = ML_TWOSIDED | 2 | 1024;
  Lines[shared].wallflags = 2;
  ExpectInts({
      {"Ord(GetLineIsBlocking(0))", wallflags & 1},
      {"Ord(TLine(6).IsBlocking)", 0},
      {"Ord(GetLineIsBlockingMonsters(6))", 1},
      {"Ord(GetLineTriggerScripts(6))", 1},
      {"Ord(TLine(6).Transparent)", 1},
      {"Ord(GetLineTransparent(7))", 0},
      {"Ord(GetLineIsBlocking(-1))", 0},
  });
}

// A back side number that names no side makes the line one-sided for them.
TEST_F(LineApi, ABackSideOutsideTheTableIsNoSecondSide) {
  // The sides end at 7, so 8 is one past the last. ML_TWOSIDED is still set in the flags and the
  // write is refused all the same: what counts is whether the back side number names a side.
  Lines[TWO_ROOMS_SHARED_LINE].sidenum[1] = 8;
  Do("SetLineIsBlocking(6, true);");
  EXPECT_EQ(Lines[TWO_ROOMS_SHARED_LINE].flags, ML_TWOSIDED);
}

TEST_F(LineApi, HealthIsUnchecked) {
  Do("PS_SetLineHealth(2, -3); TLine(3).Health := 250; PS_SetLineHealth(7, 9);");
  EXPECT_EQ(Lines[2].wallhitpoints, -3);
  ExpectInts({{"PS_GetLineHealth(2)", -3}, {"TLine(3).Health", 250}, {"PS_GetLineHealth(7)", 0}});
}

TEST_F(TextureApi, SizesAndValidity) {
  // Texture names match in any letter case. A name without a usable texture has size 0 and is not
  // valid, and that includes the dash and the empty name, which a side accepts as a way to clear
  // its texture. STONEWALL shows that a name merely beginning with STONE does not match it.
  ExpectInts({
      {"GetTextureWidth('STONE')", 64},
      {"GetTextureHeight('stone')", 128},
      {"GetTextureWidth('WOOD')", 32},
      {"GetTextureHeight('WOOD')", 72},
      {"GetTextureWidth('NOSUCH')", 0},
      {"GetTextureWidth('-')", 0},
      {"GetTextureWidth('')", 0},
      {"GetTextureWidth('NOTEX')", 0},
      {"GetTextureHeight('FOGMAP')", 0},
      {"Ord(IsValidTexture('WOOD'))", 1},
      {"Ord(IsValidTexture('-'))", 0},
      {"Ord(IsValidTexture(''))", 0},
      {"Ord(IsValidTexture('NOTEX'))", 0},
      {"Ord(IsValidTexture('NOSUCH'))", 0},
      {"Ord(IsValidTexture('STONEWALL'))", 0},
  });
}

// A width past 32767 reads as the signed 16 bits the table keeps.
TEST_F(TextureApi, SizesAreSignExtended) {
  // A width of 40000 kept in 16 signed bits is 40000 - 65536 = -25536, and the script gets that
  // negative number unchanged.
  TextureTable[2].width = -25536;
  EXPECT_EQ(Int("GetTextureWidth('WOOD')"), -25536);
}

}  // namespace
