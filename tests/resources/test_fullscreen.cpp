/*
 * Draws full-screen pages from TGA files in archives into a plain 32-bit buffer and compares
 * single pixels. The tests cover the remembered lookup, the scaling, the tint of the palette
 * effect and the opaque form used on a canvas. Screen size, gamma and hooks are globals shared
 * with the rest of the program, so the fixture saves or clears them. A test adds its archive
 * before it first draws the page, because a failed lookup is remembered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "pak_fixtures.h"
#include "picture_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/t_fullscreen.h"
#include "resources/t_manager.h"
#include "resources/v_video.h"
#include "resources/w_addfile.h"

using namespace picfix;

namespace {

// The tests set this colour and the hook hands it to the drawing code, so one test can change the
// effect between two draws.
uint32_t effectcolour = 0;
uint32_t EffectColour() { return effectcolour; }

class FullScreenPictures : public TLumpDirTest {
 protected:
  void SetUp() override {
    TLumpDirTest::SetUp();
    SetDirectory({"TITLEPIC", "CREDIT", "HELP"});  // has a capture of its own
    // Held in an optional so that this capture starts only after the one inside SetDirectory has
    // ended, and can stop before the base TearDown.
    print.emplace();
    PAK_InitFileSystem();
    T_Init();
    savedwidth = ScreenWidth;
    savedheight = ScreenHeight;
    savedgamma = usegamma;
    effectcolour = 0;
    T_PaletteEffectColor32Hook = EffectColour;
  }
  void TearDown() override {
    T_PaletteEffectColor32Hook = nullptr;
    ScreenWidth = savedwidth;
    ScreenHeight = savedheight;
    usegamma = savedgamma;
    T_ShutDown();
    PAK_ShutDown();
    W_ShutDownFiles();
    print.reset();
    TLumpDirTest::TearDown();
  }
  void AddArchive(const std::string& file, const std::vector<pakfix::TItem>& items) {
    pakfix::WriteFile(dir.File(file), pakfix::PackBytes(items));
    ASSERT_TRUE(pakmanager->AddFile(dir.File(file)));
  }
  // Sets the screen size and a buffer to match. The fill value marks pixels that no draw has
  // touched.
  void Frame(int32_t width, int32_t height) {
    ScreenWidth = width;
    ScreenHeight = height;
    frame.assign(static_cast<size_t>(width) * height, 0xDEADBEEF);
  }
  // A 24-bit TGA whose pixel (x, y) is y << 11 | x.
  static std::string Coordinates(uint16_t width, uint16_t height) {
    TTgaLayout layout;
    layout.width = width;
    layout.height = height;
    layout.pixels.reserve(size_t{width} * height * 3);
    for (int32_t i = 0; i < height; i++)
      for (int32_t x = 0; x < width; x++) {
        // Rows are stored bottom first: with height 4, the first row written (i = 0) is y = 3.
        // Eleven bits hold x up to 2047, enough for the 1920 columns used below, and y up to 1079
        // still fits the 24 bits of a pixel.
        const uint32_t c = static_cast<uint32_t>(height - 1 - i) << 11 | static_cast<uint32_t>(x);
        // TGA keeps the low byte, blue, first.
        layout.pixels += {static_cast<char>(c), static_cast<char>(c >> 8), static_cast<char>(c >> 16)};
      }
    return TgaBytes(layout);
  }

  std::optional<TCapturePrint> print;
  TTempDir dir;
  std::vector<uint32_t> frame;
  int32_t savedwidth = 0, savedheight = 0, savedgamma = 0;
};

}  // namespace

TEST_F(FullScreenPictures, MissingPictureIsLookedUpOnce) {
  Frame(320, 200);
  const int32_t index = T_PictureCacheIndex("titlepic");
  EXPECT_EQ(T_PictureCacheIndex("TITLEPIC"), index);
  EXPECT_NE(T_PictureCacheIndex("CREDIT"), index);
  EXPECT_FALSE(T_DrawFullScreenPicture("TITLEPIC", frame.data()));
  // Both pictures arrive late, but only TITLEPIC was asked for before; HELP has no remembered miss
  // and is found.
  AddArchive("late.pak", {{"TITLEPIC.TGA", Coordinates(4, 4)}, {"HELP.TGA", Coordinates(4, 4)}});
  EXPECT_FALSE(T_DrawFullScreenPicture("TITLEPIC", frame.data()));  // the file system is not asked again
  EXPECT_EQ(frame[0], 0xDEADBEEFu);
  EXPECT_TRUE(T_DrawFullScreenPicture("HELP", frame.data()));
  EXPECT_FALSE(T_DrawFullScreenPicture("NOTALUMP", frame.data()));
  EXPECT_FALSE(T_DrawFullScreenPictureNum(-1, frame.data()));
  EXPECT_FALSE(T_DrawFullScreenPictureNum(99, frame.data()));
}

TEST_F(FullScreenPictures, PictureIsSampledOverTheWholeFrame) {
  AddArchive("pages.pak", {{"TITLEPIC.TGA", Coordinates(1920, 1080)}});
  Frame(1280, 720);
  ASSERT_TRUE(T_DrawFullScreenPicture("TITLEPIC", frame.data()));
  for (int32_t r : {0, 1, 2, 3, 719})
    for (int32_t c : {0, 1, 2, 3, 1279}) {
      // 1920 / 1280 and 1080 / 720 are both 3 / 2, rounded down: column 3 reads picture column 4,
      // and column 1279 reads 1918.
      const uint32_t want = static_cast<uint32_t>(r * 3 / 2) << 11 | static_cast<uint32_t>(c * 3 / 2);
      EXPECT_EQ(frame[static_cast<size_t>(r) * 1280 + c], want) << r << "," << c;
    }
}

TEST_F(FullScreenPictures, PaletteEffectIsAddedThroughTheGammaRow) {
  TTgaLayout layout;
  layout.width = 2;
  layout.pixels = std::string("\x10\x20\x30\x10\x20\xF0", 6);
  // The same two colours again, this time through a colour map, so that both kinds of picture have
  // to give the same result.
  TTgaLayout paletted;
  paletted.type = 1;
  paletted.depth = 8;
  paletted.width = 2;
  paletted.maplength = 2;
  paletted.mapbits = 24;
  paletted.map = std::string("\x10\x20\x30\x10\x20\xF0", 6);
  paletted.pixels = std::string("\x00\x01", 2);
  AddArchive("pages.pak", {{"TITLEPIC.TGA", TgaBytes(layout)}, {"CREDIT.TGA", TgaBytes(paletted)}});
  Frame(2, 1);
  usegamma = 0;
  for (const char* page : {"TITLEPIC", "CREDIT"}) {
    effectcolour = 0;
    ASSERT_TRUE(T_DrawFullScreenPicture(page, frame.data()));
    EXPECT_EQ(frame[0], 0x302010u) << page;
    EXPECT_EQ(frame[1], 0xF02010u) << page;
    // Only red is set. The effect goes through the gamma table before it is added to each pixel,
    // and the second pixel's red, already 0xF0, stops at 0xFF instead of spilling over.
    effectcolour = 0x400000;
    ASSERT_TRUE(T_DrawFullScreenPicture(page, frame.data()));
    const uint32_t tint = static_cast<uint32_t>(GammaTable[0][0x40]) << 16 |
                          static_cast<uint32_t>(GammaTable[0][0]) << 8 | GammaTable[0][0];
    EXPECT_EQ(frame[0], T_ColorAdd(0x302010, tint)) << page;
    EXPECT_EQ(frame[1] >> 16, 0xFFu) << page;  // saturated
  }
}

// The OpenGL build's canvas: the page covers the scene (alpha 255) at the
// canvas's size, raised by the gamma value of black without a palette effect.
TEST_F(FullScreenPictures, OnTheCanvasThePictureIsOpaqueAtTheCanvasSizeAndRaisedByGammaOfBlack) {
  TTgaLayout layout;
  layout.width = 2;
  layout.pixels = std::string("\x10\x20\x30\x10\x20\xF0", 6);
  AddArchive("pages.pak", {{"TITLEPIC.TGA", TgaBytes(layout)}});
  T_PaletteEffectColor32Hook = nullptr;
  // The canvas is 4 x 1 while Frame below says 640 x 400, so the draw shows which of the two sizes
  // it follows. Each of the two picture pixels covers two canvas pixels: frame[0] is the first,
  // frame[3] the second.
  V_CanvasSizeHook = [](int32_t& width, int32_t& height) {
    width = 4;
    height = 1;
  };
  // The scale tables are rebuilt after the hook is set, and once more at the end after it is
  // removed, so that the small canvas does not reach later tests.
  V_InitScaleTables();
  Frame(640, 400);
  usegamma = 0;
  ASSERT_TRUE(T_DrawFullScreenPicture("TITLEPIC", frame.data()));
  EXPECT_EQ(frame[0], 0xFF302010u);
  EXPECT_EQ(frame[3], 0xFFF02010u);
  EXPECT_EQ(frame[4], 0xDEADBEEFu) << "the canvas's size, not the frame's";
  usegamma = 4;
  const uint32_t black = GammaTable[4][0];
  ASSERT_GT(black, 0u);
  ASSERT_TRUE(T_DrawFullScreenPicture("TITLEPIC", frame.data()));
  // Multiplying by 0x010101 copies one byte into all three colours, as 0x08 becomes 0x080808. The
  // sum leaves the alpha byte at 0xFF.
  EXPECT_EQ(frame[0], 0xFF000000u | T_ColorAdd(0x302010u, black * 0x010101u));
  EXPECT_EQ(frame[3] & 0xFF0000u, 0xFF0000u) << "saturated";
  V_CanvasSizeHook = nullptr;
  V_InitScaleTables();
}
