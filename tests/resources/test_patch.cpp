/*
 * Checks the reader that turns pictures stored as columns of posts into 32-bit textures, and
 * T_IsPatchInFile, the separate test that decides whether a lump is such a picture at all.
 * PatchBytes builds the lump in memory, sometimes to be cut or altered afterwards; Load and Valid
 * then put bytes to the reader and to the test, whose answers may differ. The reader skips data it
 * cannot reach, while the test refuses the whole lump. The last case goes through a wad on disk
 * and pakmanager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pak_fixtures.h"
#include "picture_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/t_patch.h"
#include "resources/w_addfile.h"
#include "resources/w_wadwriter.h"

using namespace picfix;

namespace {

class PatchReader : public TPaletteLumpTest {
 protected:
  // Reads the bytes into `t`; the reader's answer.
  bool Load(const std::string& bytes, TTexture& t) { return LoadWith(reader, bytes, t); }
  static bool Valid(const std::string& bytes) {
    auto s = StreamOf(bytes);
    return T_IsPatchInFile(*s, 0, static_cast<int32_t>(bytes.size()));
  }
  // The rows of column x that hold a pixel.
  static std::vector<int32_t> Rows(const TTexture& t, int32_t x) {
    // A pixel of 0 counts as no pixel. That is unambiguous here, since a drawn pixel carries alpha
    // 255 and so is never 0.
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < t.GetHeight(); y++)
      if (PixelAt(t, x, y) != 0) rows.push_back(y);
    return rows;
  }

  TCapturePrint print;
  TPatchTextureManager reader;
};

// Red and blue swapped, alpha 255.
uint32_t Swapped(int i) {
  const uint32_t c = PaletteColour(i);
  return 0xFF000000u | (c & 255) << 16 | (c & 0xFF00) | (c >> 16);
}

}  // namespace

TEST_F(PatchReader, PostRowsFollowTheTallPictureRule) {
  // A delta above the row before is a row of its own; one at or below it is added to that row, so
  // 0, 200, 100 ends at 300. In the last case 5 gives 20 + 5 = 25, and 30, though above 25, then
  // gives 55 and not 30.
  struct {
    std::vector<uint8_t> deltas;
    std::vector<int32_t> rows;
  } cases[] = {
      {{0, 100, 200}, {0, 100, 200}},
      {{0, 200, 100}, {0, 200, 300}},
      {{50, 50}, {50, 100}},
      {{0, 100, 50}, {0, 100, 150}},
      {{10, 20, 5, 30}, {10, 20, 25, 55}},  // relative for good once a delta falls
  };
  for (const auto& c : cases) {
    std::vector<TPost> column;
    for (uint8_t d : c.deltas) column.push_back({d, {7}});
    TTexture t;
    ASSERT_TRUE(Load(PatchBytes(2, 400, 0, 0, {column, {}}), t));
    EXPECT_EQ(Rows(t, 0), c.rows);
    TPostRows rows;
    for (size_t i = 0; i < c.deltas.size(); i++) EXPECT_EQ(rows.Next(c.deltas[i]), c.rows[i]);
  }
}

TEST_F(PatchReader, PixelsArePaletteColoursRedBlueSwappedWithOffsets) {
  TTexture t;
  ASSERT_TRUE(Load(PatchBytes(2, 4, -1, 300, {{{1, {10, 200}}}, {{0, {3}}, {3, {255}}}}), t));
  ASSERT_EQ(t.GetBytesPerPixel(), 4);
  EXPECT_EQ(t.GetLeftOffset(), -1);
  EXPECT_EQ(t.GetTopOffset(), 300);
  EXPECT_FALSE(t.SwapPending());
  EXPECT_EQ(PixelAt(t, 0, 0), 0u);
  EXPECT_EQ(PixelAt(t, 0, 1), Swapped(10));
  EXPECT_EQ(PixelAt(t, 0, 2), Swapped(200));
  EXPECT_EQ(PixelAt(t, 1, 0), Swapped(3));
  EXPECT_EQ(PixelAt(t, 1, 3), Swapped(255));
  EXPECT_TRUE(Valid(PatchBytes(2, 4, -1, 300, {{{1, {10, 200}}}, {{0, {3}}, {3, {255}}}})));
}

TEST_F(PatchReader, SizeLimitsOfReaderAndTest) {
  struct {
    int16_t width, height;
    bool loads;
  } cases[] = {{8193, 1, false}, {1, 1025, false}, {-1, 4, false}, {8192, 2, true}, {3, 1024, true}};
  for (const auto& c : cases) {
    std::vector<std::vector<TPost>> columns(c.width > 0 ? c.width : 0);
    const std::string bytes = PatchBytes(c.width, c.height, 0, 0, columns);
    TTexture t;
    EXPECT_EQ(Load(bytes, t), c.loads) << c.width << "x" << c.height;
    EXPECT_EQ(Valid(bytes), c.loads) << c.width << "x" << c.height;
  }
  // An empty picture is accepted by the header but holds no image.
  TTexture t;
  reader.SetTexture(&t);
  auto s = StreamOf(PatchBytes(0, 0, 0, 0, {}));
  EXPECT_TRUE(reader.LoadHeader(*s));
  EXPECT_EQ(t.GetImage(), nullptr);
}

// One post in one row is as many posts as rows, which the test refuses at two rows as well; the
// reader has no such limit.
TEST_F(PatchReader, OneRowPictureIsReadButFailsTheTest) {
  const std::string bytes = PatchBytes(1, 1, 0, 0, {{{0, {9}}}});
  EXPECT_FALSE(Valid(bytes));
  TTexture t;
  ASSERT_TRUE(Load(bytes, t));
  EXPECT_EQ(PixelAt(t, 0, 0), Swapped(9));
}

TEST_F(PatchReader, TestRefusesPostsOutsideThePicture) {
  // The first post covers rows 2, 3 and 4 of a picture whose last row is 3. A length of 14 leaves
  // the 8-byte header, one 4-byte column offset and only 2 bytes of the post.
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"post below the height", PatchBytes(1, 4, 0, 0, {{{2, {1, 2, 3}}}})},
      {"as many posts as rows", PatchBytes(1, 2, 0, 0, {{{0, {1}}, {1, {1}}}})},
      {"header only", PatchBytes(1, 4, 0, 0, {}).substr(0, 8)},
      {"post header past the end", PatchBytes(1, 4, 0, 0, {{{0, {1}}}}).substr(0, 14)},
      {"short file", std::string("\1\0", 2)},
  };
  for (const auto& c : cases) EXPECT_FALSE(Valid(c.bytes)) << c.what;
  std::string pointing = PatchBytes(2, 4, 0, 0, {{{0, {1}}}, {{0, {1}}}});
  // The offsets start at byte 8 with 4 bytes a column, so this is the low byte of the second one.
  pointing[12] = '\x7f';  // second column offset far past the data
  EXPECT_FALSE(Valid(pointing));
  TTexture t;
  ASSERT_TRUE(Load(pointing, t));  // the reader skips what it cannot reach
  EXPECT_EQ(PixelAt(t, 0, 0), Swapped(1));
  EXPECT_EQ(PixelAt(t, 1, 0), 0u);
}

// What makes a picture is that every read of its posts lies in the lump: the
// order its columns are stored in and empty columns at its end do not count.
TEST_F(PatchReader, TestTakesColumnsInAnyOrderAndEmptyLastColumns) {
  // Stored second column first: the first column's data ends the lump.
  std::string reversed = PatchBytes(2, 4, 0, 0, {{{1, {1, 2}}}, {{0, {1}}}});
  // Only the two 4-byte table entries change places; the column data stays where it was. Column 0
  // now finds the single pixel at row 0 and column 1 the two at rows 1 and 2.
  std::swap_ranges(reversed.begin() + 8, reversed.begin() + 12, reversed.begin() + 12);
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"columns stored last to first", reversed},
      {"empty last columns", PatchBytes(3, 4, 0, 0, {{{0, {1}}}, {}, {}})},
  };
  for (const auto& c : cases) EXPECT_TRUE(Valid(c.bytes)) << c.what;
  TTexture t;
  ASSERT_TRUE(Load(reversed, t));
  EXPECT_EQ(Rows(t, 0), (std::vector<int32_t>{0}));
  EXPECT_EQ(Rows(t, 1), (std::vector<int32_t>{1, 2}));
}

TEST_F(PatchReader, TruncatedPostsStayInsideTheData) {
  std::string bytes = PatchBytes(1, 8, 0, 0, {{{0, {1, 2, 3, 4, 5, 6}}}});
  // Two closing bytes and the last two pixels go, so of the six pixels 1 to 4 are left, in rows 0
  // to 3.
  bytes.resize(bytes.size() - 4);  // the post ends past the data
  TTexture t;
  ASSERT_TRUE(Load(bytes, t));
  EXPECT_EQ(PixelAt(t, 0, 3), Swapped(4));
  EXPECT_EQ(PixelAt(t, 0, 4), 0u);
  EXPECT_FALSE(Valid(bytes));
  // A column table longer than the file is no picture at all.
  TTexture u;
  EXPECT_FALSE(Load(PatchBytes(3, 8, 0, 0, {}), u));
  EXPECT_NE(print.Text().find("TPatchTextureManager.LoadHeader(): "), std::string::npos);
}

TEST_F(PatchReader, TestKeepsTheFilePosition) {
  const std::string picture = PatchBytes(2, 4, 0, 0, {{{0, {1}}}, {{1, {1, 2}}}});
  auto s = StreamOf("junk" + picture + "tail");
  // Position 3 is neither the start of the stream nor that of the picture, so a position left over
  // from the test's own reading would show.
  s->Seek(3, 0);
  EXPECT_TRUE(T_IsPatchInFile(*s, 4, static_cast<int32_t>(picture.size())));
  EXPECT_EQ(s->Position(), 3);
  EXPECT_FALSE(T_IsPatchInFile(*s, 4, static_cast<int32_t>(picture.size()) + 100));
  EXPECT_EQ(s->Position(), 3);
}

TEST(PatchArchive, HiresColumnPostLumpBecomesAPatchEntry) {
  TCapturePrint print;
  TTempDir dir;
  PAK_InitFileSystem();
  TWadWriter w;
  w.AddSeparator("HI_START");
  const std::string picture = PatchBytes(2, 4, 0, 0, {{{0, {1}}}, {{1, {1, 2}}}});
  w.AddData("SHIP", picture.data(), static_cast<int32_t>(picture.size()));
  w.AddString("NOTPIC", "nothing to see here");
  w.AddSeparator("HI_END");
  ASSERT_TRUE(w.SaveToFile(dir.File("hi.wad")));
  ASSERT_TRUE(pakmanager->AddFile(dir.File("hi.wad")));
  // NOTPIC lies between the markers as well but gets no entry, so the count is 1.
  ASSERT_EQ(pakmanager->Count(), 1);
  EXPECT_EQ(pakmanager->Entry(0).fullname, "SHIP.PATCH");
  PAK_ShutDown();
  W_ShutDownFiles();
}
