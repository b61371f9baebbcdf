// The sprite lump cache and the column-post pictures it makes of PNG and BMP
// sprite lumps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../resources/picture_fixtures.h"
#include "render_data_fixture.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_sprites.h"
#include "render_soft/core/r_spritelumpcache.h"
#include "render_soft/core/r_spritepatch.h"
#include "resources/m_lebytes.h"
#include "resources/png_codec.h"
#include "resources/t_patch.h"
#include "resources/t_texture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// An RGB PNG of 0xRRGGBB pixels, row after row.
std::string PngBytes(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  TPNGObject png;
  // Colour type 2 with 8 bits a channel stores three bytes a pixel, which the 3 * x below relies
  // on.
  png.CreateImage(2, 8, width, height);
  for (int32_t y = 0; y < height; y++) {
    uint8_t* line = png.ScanLine(y);
    for (int32_t x = 0; x < width; x++) {
      const uint32_t c = pixels[static_cast<size_t>(y * width + x)];
      line[3 * x] = static_cast<uint8_t>(c >> 16);
      line[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      line[3 * x + 2] = static_cast<uint8_t>(c);
    }
  }
  TDMemoryStream stream;
  png.SaveToStream(stream);
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  // Writing left the position at the end of the stream, so it goes back to the start before the
  // bytes are read.
  stream.Seek(0, 0);
  stream.Read(bytes.data(), stream.Size());
  return bytes;
}

// Grey g, which the grey test palette has at index g.
uint32_t Grey(int32_t g) { return static_cast<uint32_t>(g) * 0x010101u; }

// A 32-bit picture of one column, grey values per row (0 is black).
std::unique_ptr<TTexture> ColumnTexture(const std::vector<int32_t>& greys) {
  auto t = std::make_unique<TTexture>();
  t->SetBytesPerPixel(4);
  t->SetWidth(1);
  t->SetHeight(static_cast<int32_t>(greys.size()));
  for (size_t y = 0; y < greys.size(); y++) {
    const uint32_t c = Grey(greys[y]);
    // The row is handed over as one 32-bit pixel, matching the four bytes per pixel set above.
    t->SetRow(0, static_cast<int32_t>(y), 32, &c, 1);
  }
  return t;
}

// Kept at file level because GreyPalette32 returns a pointer to it, which must stay valid after
// the call.
uint32_t greypalette[256];

const uint32_t* GreyPalette32() {
  for (int32_t i = 0; i < 256; i++) greypalette[i] = Grey(i);
  return greypalette;
}

// Column x of a converted picture read back as rows (-1 for holes), posts
// placed the way the column drawing reads tall pictures.
std::vector<int32_t> ReadColumn(const std::vector<uint8_t>& patch, int32_t x) {
  // The header holds the width at byte 0, the height at 2, the two offsets at 4 and 6, then one
  // 32-bit start per column from byte 8.
  const int32_t height = static_cast<int16_t>(GetLE16(patch.data() + 2));
  std::vector<int32_t> rows(static_cast<size_t>(height), -1);
  TPostRows reader;
  // A post takes four bytes besides its texels: delta, length and a pad on either side. A delta of
  // 255 ends the column. The at() calls throw on a start or length that leads outside the patch.
  for (size_t at = GetLE32(patch.data() + 8 + 4 * x); patch.at(at) != 255; at += 4 + patch.at(at + 1)) {
    // The reader turns the delta byte into a row. A delta that doesn't exceed the row before
    // counts on from it: after 254, a delta of 2 means row 256.
    const int32_t top = reader.Next(patch[at]);
    for (int32_t i = 0; i < patch[at + 1]; i++) rows.at(static_cast<size_t>(top + i)) = patch.at(at + 3 + i);
  }
  return rows;
}

// The bytes run from the column's start to the end of the whole patch, so they are one column's
// posts only for the last column. The callers use pictures of one column.
std::vector<uint8_t> ColumnBytes(const std::vector<uint8_t>& patch, int32_t x) {
  return {patch.begin() + GetLE32(patch.data() + 8 + 4 * x), patch.end()};
}

// A post in bytes: delta, length, pad, the texels, pad.
std::vector<uint8_t> Post(int32_t delta, const std::vector<int32_t>& texels) {
  // Delta and length are cut to a byte each, so callers keep both at 255 or below.
  std::vector<uint8_t> out = {static_cast<uint8_t>(delta), static_cast<uint8_t>(texels.size()), 0};
  out.insert(out.end(), texels.begin(), texels.end());
  out.push_back(0);
  return out;
}

std::vector<int32_t> Solid(int32_t count, int32_t grey) {
  return std::vector<int32_t>(static_cast<size_t>(count), grey);
}

// The 300 rows split into posts of 128, 128 and 44. The third starts at row 256, which a delta
// byte can't hold, so an empty post at 254 comes first and the next delta of 2 leads to 256. In
// bytes that is 132 + 132 + 4 + 48 and the two closing bytes, 318.
TEST(SpritePictures, ATallOpaqueColumnStepsPastRow253WithAnEmptyPost) {
  std::unique_ptr<TTexture> t = ColumnTexture(Solid(300, 7));
  const std::vector<uint8_t> patch = R_PatchFromTexture(*t, GreyPalette32());
  std::vector<uint8_t> expected;
  for (const std::vector<uint8_t>& post :
       {Post(0, Solid(128, 7)), Post(128, Solid(128, 7)), Post(254, {}), Post(2, Solid(44, 7))})
    expected.insert(expected.end(), post.begin(), post.end());
  expected.insert(expected.end(), {255, 0});
  EXPECT_EQ(ColumnBytes(patch, 0), expected);
  EXPECT_EQ(expected.size(), 318u);
}

// Row 600 is reached as 254 + 254 + 92. The second 254 doesn't exceed the first, so it adds to it
// and gives 508.
TEST(SpritePictures, ARunFarDownTheColumnTakesTwoEmptyPosts) {
  std::vector<int32_t> greys = Solid(700, 0);
  for (int32_t y = 600; y < 610; y++) greys[static_cast<size_t>(y)] = 9;
  const std::vector<uint8_t> patch = R_PatchFromTexture(*ColumnTexture(greys), GreyPalette32());
  std::vector<uint8_t> expected;
  for (const std::vector<uint8_t>& post : {Post(254, {}), Post(254, {}), Post(92, Solid(10, 9))})
    expected.insert(expected.end(), post.begin(), post.end());
  expected.insert(expected.end(), {255, 0});
  EXPECT_EQ(ColumnBytes(patch, 0), expected);
}

TEST(SpritePictures, ColumnsWithRandomHolesReadBackPixelForPixel) {
  // The fixed seed gives the same columns on each run, so a failure at some height can be
  // repeated.
  std::mt19937 random(51);
  for (int32_t height = 1; height <= 700; height++) {
    std::vector<int32_t> greys(static_cast<size_t>(height));
    // Runs of holes and pixels of random lengths, some longer than a post.
    const int32_t longest = 1 + static_cast<int32_t>(random() % 300);
    for (int32_t y = 0; y < height;) {
      const bool hole = random() % 2;
      // Neighbouring runs may both be holes or both be pixels, and the last one is cut off at the
      // column's end.
      const int32_t run = 1 + static_cast<int32_t>(random() % longest);
      for (int32_t i = 0; i < run && y < height; i++, y++)
        greys[static_cast<size_t>(y)] = hole ? 0 : 1 + static_cast<int32_t>(random() % 255);
    }
    const std::vector<uint8_t> patch = R_PatchFromTexture(*ColumnTexture(greys), GreyPalette32());
    // (The picture check wants fewer posts than rows.)
    if (height > 1) ASSERT_TRUE(R_IsPatchPicture(patch.data(), static_cast<int32_t>(patch.size()))) << height;
    std::vector<int32_t> expected = greys;
    // Grey 0 is black and becomes a hole, which ReadColumn reports as -1. Pixels are drawn from 1
    // to 255, so a real pixel is not mistaken for a hole.
    for (int32_t& g : expected) g = g ? g : -1;
    ASSERT_EQ(ReadColumn(patch, 0), expected) << height;
  }
}

TEST(SpritePictures, TheHeaderCarriesSizesOffsetsAndColumnStarts) {
  TTexture t;
  t.SetBytesPerPixel(4);
  t.SetWidth(3);
  t.SetHeight(2);
  // Left column black, then grey 10 over a colour nearest to grey 200.
  const uint32_t rows[2][3] = {{0, Grey(10), Grey(10)}, {0, 0xC8C9C7, Grey(255)}};
  for (int32_t y = 0; y < 2; y++) t.SetRow(0, y, 32, rows[y], 3);
  const std::vector<uint8_t> patch = R_PatchFromTexture(t, GreyPalette32());
  EXPECT_EQ(GetLE16(patch.data()), 3);
  EXPECT_EQ(GetLE16(patch.data() + 2), 2);
  EXPECT_EQ(GetLE16(patch.data() + 4), 1);  // half the width
  EXPECT_EQ(GetLE16(patch.data() + 6), 2);  // the height
  // The first column follows the 8 header bytes and three 4-byte column starts: 8 + 3 * 4 = 20.
  EXPECT_EQ(GetLE32(patch.data() + 8), 20u);
  EXPECT_EQ(ReadColumn(patch, 0), std::vector<int32_t>({-1, -1}));
  EXPECT_EQ(ReadColumn(patch, 1), std::vector<int32_t>({10, 200}));
  EXPECT_EQ(ReadColumn(patch, 2), std::vector<int32_t>({10, 255}));
  // Offsets set on the texture replace the defaults of half the width and the full height. The
  // left one may be negative, so it is read back as signed.
  t.SetLeftOffset(-4);
  t.SetTopOffset(70);
  const std::vector<uint8_t> offset = R_PatchFromTexture(t, GreyPalette32());
  EXPECT_EQ(static_cast<int16_t>(GetLE16(offset.data() + 4)), -4);
  EXPECT_EQ(GetLE16(offset.data() + 6), 70);
}

// The header's sizes are signed 16-bit values that end at 32767, so 32768 in either direction
// gives an empty vector instead of a wrapped size.
TEST(SpritePictures, PicturesTooWideForTheHeaderGiveNothing) {
  for (const auto& [w, h] : {std::pair{32768, 1}, std::pair{1, 32768}}) {
    TTexture t;
    t.SetBytesPerPixel(4);
    t.SetWidth(w);
    t.SetHeight(h);
    EXPECT_TRUE(R_PatchFromTexture(t, GreyPalette32()).empty()) << w << " x " << h;
  }
  // A texture that was given no size has no picture to convert and gives the same empty result.
  TTexture none;
  EXPECT_TRUE(R_PatchFromTexture(none, GreyPalette32()).empty());
}

// Adds the texture manager to the render data fixture, as converting a PNG or BMP lump needs it.
// One test calls T_ShutDown itself, so TearDown then shuts it down a second time.
class SpriteLumpCache_ : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    T_Init();
  }
  void TearDown() override {
    TRenderDataTest::TearDown();
    T_ShutDown();
  }
  // PALETTE, then the lumps; the cache made for them.
  void Lumps(const std::vector<std::pair<std::string, std::string>>& lumps) {
    // PALETTE takes lump 0, so the lumps of a test are numbered from 1 in the order given.
    Add("PALETTE", GreyPalette());
    for (const auto& [name, bytes] : lumps) Add(name, bytes);
    Install();
    // The cache is sized by the lump count, so it has to be made after Install.
    R_CreateSpriteLumpCache(W_NumLumps());
  }
  static std::vector<uint8_t> Picture(void* data) {
    auto* bytes = static_cast<uint8_t*>(data);
    // The length comes from the zone block, so a comparison of two pictures covers their sizes
    // too. The pointer must therefore be a zone block.
    return {bytes, bytes + Z_BlockInfo(data).size};
  }
};

TEST_F(SpriteLumpCache_, SizingTwiceIsFatal) {
  // A cache of the test's own, apart from the global SpriteLumpCache.
  TSpriteLumpCache cache;
  cache.NotifySize(4);
  EXPECT_EQ(cache.Count(), 4);
  EXPECT_THAT([&] { cache.NotifySize(4); },
              ThrowsMessage<TFatalError>(HasSubstr(
                  "TSpriteLumpCache.NotifySize(): Internal Error - Can not notify sprite cache size twice!")));
}

TEST_F(SpriteLumpCache_, OnlyPngAndBmpLumpsAreConverted) {
  const std::string patch = SolidPatch(2, 2, 1);
  const std::string png = PngBytes(2, 1, {Grey(5), Grey(6)});
  // A BMP row is padded to four bytes, here three colour bytes and a zero. The length is given
  // because the string would otherwise end at that zero.
  const std::string bmp = picfix::BmpBytes(24, 0, 1, 1, "", std::string("\x07\x07\x07\0", 4));
  // Two lumps come close to a PNG without being one: SHORT stops after the three letters, and
  // XPNGISH has them shifted by one byte.
  Lumps({{"PATCH", patch}, {"SHORT", "PNG"}, {"PNGLUMP", png}, {"BMPLUMP", bmp}, {"XPNGISH", "XPN"}});
  const struct {
    int32_t lump;
    bool converted;
  } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lump);
    // The state is 0 before the first request, 1 for a lump used as it is, and above 1 once a
    // converted picture is held.
    EXPECT_EQ(SpriteLumpCache->EntryState(c.lump), 0u);
    void* first = W_CacheSpriteNum(c.lump, ZONE_STATIC);
    // A lump that needs no conversion comes back as the ordinary cached lump, not as a copy.
    EXPECT_EQ(first == W_CachedLump(c.lump), !c.converted);
    EXPECT_EQ(SpriteLumpCache->EntryState(c.lump) > 1, c.converted);
    // A second request returns the same block, so nothing is converted twice while the picture is
    // held.
    EXPECT_EQ(W_CacheSpriteNum(c.lump, ZONE_STATIC), first);
  }
  EXPECT_EQ(SpriteLumpCache->EntryState(1), 1u);
  EXPECT_EQ(ReadColumn(Picture(W_CacheSpriteNum(3, ZONE_STATIC)), 1), std::vector<int32_t>({6}));
  const std::vector<uint8_t> fromBmp = Picture(W_CacheSpriteNum(4, ZONE_STATIC));
  EXPECT_EQ(ReadColumn(fromBmp, 0), std::vector<int32_t>({7}));
  EXPECT_EQ(GetLE16(fromBmp.data() + 4), 0);  // half of width 1
  EXPECT_EQ(GetLE16(fromBmp.data() + 6), 1);
}

TEST_F(SpriteLumpCache_, BlackPixelsOfAnRgbPngAreHoles) {
  Lumps({{"SHIPA0", PngBytes(1, 3, {Grey(40), 0, Grey(41)})}});
  EXPECT_EQ(ReadColumn(Picture(W_CacheSpriteNum(1, ZONE_STATIC)), 0), std::vector<int32_t>({40, -1, 41}));
}

TEST_F(SpriteLumpCache_, APurgedPictureIsConvertedAgain) {
  Lumps({{"SHIPA0", PngBytes(1, 1, {Grey(3)})}});
  void* picture = W_CacheSpriteNum(1, ZONE_STATIC);
  Z_ChangeTag(picture, ZONE_CACHE);
  // Under ZONE_CACHE the picture may be purged. Freeing it must set the entry back to 0, or the
  // next request would return a pointer to freed memory.
  Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
  EXPECT_EQ(SpriteLumpCache->EntryState(1), 0u);
  EXPECT_EQ(ReadColumn(Picture(W_CacheSpriteNum(1, ZONE_STATIC)), 0), std::vector<int32_t>({3}));
  EXPECT_GT(SpriteLumpCache->EntryState(1), 1u);
}

TEST_F(SpriteLumpCache_, AnUnreadablePictureIsOneEmptyColumnWarnedOnce) {
  // Both lumps start like a picture of their kind, so they are taken for conversion, but what
  // follows can't be decoded.
  Lumps({{"BADPA0", "\x89PNG\r\n\x1a\n and nothing"}, {"BADBA0", "BM and nothing more"}});
  for (int32_t lump : {1, 2}) {
    SCOPED_TRACE(lump);
    TCapturePrint print;
    void* first = W_CacheSpriteNum(lump, ZONE_STATIC);
    EXPECT_EQ(Picture(first), R_EmptyPatch());
    EXPECT_EQ(W_CacheSpriteNum(lump, ZONE_STATIC), first);
    // The purge forces a second conversion attempt, which must give the empty picture again
    // without repeating the warning.
    Z_ChangeTag(first, ZONE_CACHE);
    Z_FreeTags(ZONE_PURGELEVEL, ZONE_CACHE);
    EXPECT_EQ(Picture(W_CacheSpriteNum(lump, ZONE_STATIC)), R_EmptyPatch());
    const std::string warning = "W_CacheSpriteNum(): Sprite lump " + char8tostring(W_GetNameForNum(lump)) + " (" +
                                std::to_string(lump) + ") holds no readable picture, drawn empty\r\n";
    const std::string text = print.Text();
    EXPECT_THAT(text, HasSubstr(warning));
    // The first and last place of the warning agree, so it was printed once although the
    // conversion failed twice.
    EXPECT_EQ(text.find(warning), text.rfind(warning));
  }
  const std::vector<uint8_t> empty = R_EmptyPatch();
  EXPECT_TRUE(R_IsPatchPicture(empty.data(), static_cast<int32_t>(empty.size())));
  // Width 1, height 1, both offsets 0, the column start at 12, then the end marker and its pad, 14
  // bytes in all.
  EXPECT_EQ(empty, std::vector<uint8_t>({1, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 0, 255, 0}));
}

TEST_F(SpriteLumpCache_, WithoutItsReaderAPictureLumpIsFatal) {
  Lumps({{"SHIPA0", PngBytes(1, 1, {Grey(3)})}});
  // The cache is already made and the lump is a good PNG, so the missing texture manager is what
  // makes the request fatal.
  T_ShutDown();
  EXPECT_THAT([] { W_CacheSpriteNum(1, ZONE_STATIC); },
              ThrowsMessage<TFatalError>(HasSubstr("W_CacheSpriteNum(): Internal Error - texture manager is null")));
}

TEST_F(SpriteLumpCache_, TheSpriteLumpTablesReadConvertedPictures) {
  // The lumps are added by hand instead of through the Lumps helper, as the pictures must lie
  // between the sprite markers and R_InitData does the set-up.
  Add("PALETTE", GreyPalette());
  AddRenderDataLumps(wad);
  Marker("S_START");
  Add("PNGSA0", PngBytes(3, 2, std::vector<uint32_t>(6, Grey(8))));
  // Five 24-bit pixels take 15 bytes, padded to 16, and two rows make the 32 bytes given.
  Add("BMPSA0", picfix::BmpBytes(24, 0, 5, 2, "", std::string(32, '\x09')));
  Marker("S_END");
  Install();
  R_InitData();
  // The sprite tables count from the first sprite lump, so its number is taken off the lump
  // number.
  const int32_t png = W_CheckNumForName("PNGSA0") - FirstSpriteLump;
  const int32_t bmp = W_CheckNumForName("BMPSA0") - FirstSpriteLump;
  EXPECT_EQ(SpriteLumpPresent[png], 1);
  EXPECT_EQ(SpriteLumpWidth[png], 3 * 65536);
  EXPECT_EQ(SpriteLumpWidth[bmp], 5 * 65536);
  // The sizes are in fixed point. The left offset is half of 5 rounded down, 2, and the top offset
  // is the height, also 2.
  EXPECT_EQ(SpriteLumpOffset[bmp], 2 * 65536);
  EXPECT_EQ(SpriteLumpTopOffset[bmp], 2 * 65536);
}

}  // namespace
