// The reference colours and the default colormaps loaded from the data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/v_palettes.h"
#include "render_data_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_lightfactor.h"

namespace {

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Builds a palette and a SHADES lump in memory, runs R_InitColormapData on them and checks the
// globals it leaves: the reference colour indexes, the 8-bit and 32-bit colormaps and their sizes.
// Load adds both lumps before Install, since the loader finds them by name. The fatal cases call
// the loader inside a lambda instead, so that the matcher can catch the exception.
class ColormapData : public TRenderDataTest {
 protected:
  void Load(const std::string& palette, const std::string& shades) {
    Add("PALETTE", palette);
    Add("SHADES", shades);
    Install();
    R_InitColormapData();
  }
  static void SetColour(std::string& palette, int32_t index, uint32_t rgb) {
    palette[3 * index] = static_cast<char>(rgb >> 16);
    palette[3 * index + 1] = static_cast<char>(rgb >> 8);
    palette[3 * index + 2] = static_cast<char>(rgb);
  }
};

TEST_F(ColormapData, ReferenceColoursAreTheNearestEntriesAfterZero) {
  // Every entry mid grey but the ones set here.
  std::string palette(768, '\x60');
  // Entries 0, 5 and 9 are equally black: 5 must win, because entry 0 is left out and the first of
  // equal matches is kept.
  SetColour(palette, 0, 0x000000);
  SetColour(palette, 5, 0x000000);
  SetColour(palette, 9, 0x000000);
  SetColour(palette, 20, 0xF00000);
  SetColour(palette, 21, 0x00F000);
  SetColour(palette, 22, 0x000070);
  SetColour(palette, 23, 0xFFFF00);
  SetColour(palette, 24, 0x0000FF);
  SetColour(palette, 25, 0xFEFEFE);
  SetColour(palette, 26, 0x808080);
  SetColour(palette, 27, 0xFF8080);
  Load(palette, TestShades());
  const struct {
    const uint8_t& index;
    int32_t expected;
  } cases[] = {{BlackColorIndex, 5},   {RedColorIndex, 20},  {GreenColorIndex, 21},
               {DarkBlueColorIndex, 22}, {YellowColorIndex, 23}, {BlueColorIndex, 24},
               {WhiteColorIndex, 25},  {GreyColorIndex, 26}, {LightRedColorIndex, 27}};
  for (const auto& c : cases) EXPECT_EQ(c.index, c.expected);
}

TEST_F(ColormapData, ShadesBecomeTheActiveColormapsWithoutColourZero) {
  Load(GreyPalette(), TestShades());
  ASSERT_EQ(ActiveColormaps, Colormaps);
  EXPECT_EQ(ActiveColormapsSize, 34 * 256);
  EXPECT_EQ(Colormaps32Size, 34 * 256);
  EXPECT_EQ(BlackColorIndex, 1);  // the grey ramp's darkest entry after 0
  for (int32_t i = 0; i < ActiveColormapsSize; i++) {
    // Each map shifts the colours by its own number. In map 1, colour 255 gives (255 + 1) & 255 =
    // 0, and a result of 0 must be stored as BlackColorIndex.
    const int32_t shade = ((i & 255) + i / 256) & 255;
    ASSERT_EQ(Colormaps[i], shade == 0 ? BlackColorIndex : shade) << i;
    ASSERT_EQ(Colormaps32[i], ScreenPalette32[Colormaps[i]]) << i;
  }
  EXPECT_EQ(R_ColormapToLightFactor(Colormaps + 16 * 256), 32768);
  EXPECT_EQ(R_Colormap32For(Colormaps + 33 * 256), Colormaps32 + 33 * 256);
}

TEST_F(ColormapData, ShortShadesRepeatTheirLastMapAndLessThanOneMapIsFatal) {
  std::string shades = TestShades(3);
  shades += std::string(100, '\x07');  // a partial fourth map is dropped
  Load(GreyPalette(), shades);
  ASSERT_EQ(ActiveColormapsSize, 32 * 256);
  // Map 2 is the last whole one, so maps 3 to 31 must equal it. Colour 254 gives 256 & 255 = 0,
  // hence black.
  for (int32_t map = 2; map < 32; map++)
    for (int32_t c = 0; c < 256; c++) ASSERT_EQ(Colormaps[map * 256 + c], c == 254 ? BlackColorIndex : (c + 2) & 255);

  // The first set of lumps has to go before the second is added. Its 255 bytes are one short of a
  // map.
  W_ShutDown();
  wad.Clear();
  V_ResetPaletteState();
  Add("PALETTE", GreyPalette());
  Add("SHADES", std::string(255, '\x01'));
  Install();
  EXPECT_THAT([] { R_InitColormapData(); },
              ThrowsMessage<TFatalError>(HasSubstr("R_InitColormapData(): SHADES holds 255 bytes")));
}

TEST_F(ColormapData, MissingLumpsAreFatal) {
  Add("PALETTE", GreyPalette());
  Install();
  EXPECT_THAT([] { R_InitColormapData(); },
              ThrowsMessage<TFatalError>(HasSubstr("W_GetNumForName(): SHADES not found!")));
}

}  // namespace
