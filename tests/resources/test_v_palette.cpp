/*
 * Checks the colour tables built from the PALETTE lump: one with gamma and alpha, a plain one
 * without either, and one led through a colour translation. The test lump's colours follow a
 * formula that Expected repeats, so entries can be computed. The gamma setting and the palette
 * links are globals that take part in building a table, so a test sets them before the call that
 * builds it. V_ReadPalette stays with the lump of its first call, even when a newer one is added.
 */
#include <gtest/gtest.h>

#include "Base/v_palettes.h"
#include "v_screens_fixture.h"

namespace {

using Palettes = TScreensTest;

// Entry i of palette p has red i, green 255 - i and blue i * 7 + p modulo 256, so entry 40 of
// palette 0 is 40, 215, 24 before gamma. The top byte is left 0 for the caller to fill.
uint32_t Expected(int32_t i, int32_t p, const uint8_t* gamma) {
  return (uint32_t(gamma[i]) << 16) | (uint32_t(gamma[255 - i]) << 8) | gamma[(i * 7 + p) & 255];
}

TEST_F(Palettes, InitBuildsEachPaletteWithItsAlphaConvention) {
  usegamma = 2;
  for (uint32_t& entry : ScreenPalette32) entry = 0x123456;
  InitScreens(320, 200);
  const uint8_t* gamma = GammaTable[2].data();
  EXPECT_EQ(Palette32[0], Expected(0, 0, gamma));  // entry 0: alpha 0
  for (int32_t i = 1; i < 256; i++) ASSERT_EQ(Palette32[i], 0xFF000000u | Expected(i, 0, gamma)) << i;
  // No gamma, no alpha.
  ASSERT_NE(PlainPalette32, nullptr);
  for (int32_t i = 0; i < 256; i++)
    ASSERT_EQ(PlainPalette32[i], (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | ((i * 7) & 255));
  // Without a translation: a copy of the video output's palette.
  for (int32_t i = 0; i < 256; i++) ASSERT_EQ(TranslatedPalette32[i], 0x123456u);
  // The lump is left purgeable.
  EXPECT_EQ(Z_BlockInfo(W_CachedLump(W_GetNumForName("PALETTE"))).tag, ZONE_CACHE);
}

TEST_F(Palettes, PlainPaletteIsMadeOnce) {
  InitScreens(320, 200);
  const uint32_t first = PlainPalette32[1];
  PlainPalette32[1] = 77;
  V_ReInit();
  EXPECT_EQ(PlainPalette32[1], 77u);
  // V_ReInit does not rebuild this table, so the changed entry is put back by hand.
  PlainPalette32[1] = first;
}

TEST_F(Palettes, TranslationGoesThroughTheShownPalette) {
  InitScreens(320, 200, 3);
  static uint8_t table[256];
  for (int32_t i = 0; i < 256; i++) table[i] = static_cast<uint8_t>(255 - i);
  // Static because the links take the addresses of these variables, and because a lambda without
  // captures can still use them.
  static const uint8_t* current = table;
  static bool changed = false, changed2 = false;
  static int32_t shownlump = -1;
  shownlump = W_GetNumForName("PALETTE");
  V_PaletteLinks.translation = &current;
  V_PaletteLinks.palettechanged = &changed;
  V_PaletteLinks.palettechanged2 = &changed2;
  V_PaletteLinks.shownpalette = [](int32_t& lump, int32_t& palette) {
    lump = shownlump;
    palette = 2;
    return true;
  };
  usegamma = 4;
  V_SetPalette32(V_ReadPalette(ZONE_STATIC));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(changed2);
  const uint8_t* gamma = GammaTable[4].data();
  // Alpha goes by the entry being filled, not by the colour it receives: entry 0 takes colour 255
  // and still has alpha 0.
  EXPECT_EQ(TranslatedPalette32[0], Expected(255, 2, gamma));
  for (int32_t i = 1; i < 256; i++)
    ASSERT_EQ(TranslatedPalette32[i], 0xFF000000u | Expected(255 - i, 2, gamma)) << i;

  // Only the first flag is raised by the translation alone.
  changed = changed2 = false;
  V_CalcTranslationPalette32();
  EXPECT_TRUE(changed);
  EXPECT_FALSE(changed2);

  // A palette number beyond the lump is refused with a warning.
  V_PaletteLinks.shownpalette = [](int32_t& lump, int32_t& palette) {
    lump = shownlump;
    palette = 3;
    return true;
  };
  TCapturePrint print;
  V_CalcTranslationPalette32();
  EXPECT_NE(print.Text().find("V_CalcTranslationPalette32(): palette 3 not in lump"), std::string::npos);
}

TEST_F(Palettes, MissingOrShortPaletteIsFatal) {
  LoadWads({{{"OTHER", {1, 2, 3}}}});
  EXPECT_THROW(V_ReadPalette(ZONE_STATIC), TFatalError);
  V_ResetPaletteState();
  // A palette takes 256 * 3 = 768 bytes, so this lump is one byte short.
  LoadWads({{{"PALETTE", std::vector<uint8_t>(767, 1)}}});
  try {
    V_ReadPalette(ZONE_STATIC);
    FAIL();
  } catch (const TFatalError& error) {
    EXPECT_NE(std::string(error.what()).find("V_ReadPalette(): PALETTE lump too short (767 bytes)"),
              std::string::npos);
  }
}

TEST_F(Palettes, APaletteAddedLaterChangesNothing) {
  LoadWads({{{"PALETTE", TestPalettes(1)}}, {{"PALETTE", std::vector<uint8_t>(768, 9)}}});
  EXPECT_EQ(V_ReadPalette(ZONE_STATIC)[0], 9);  // the newest at the first call
  // A runtime load appends another PALETTE.
  auto stream = std::make_shared<TDMemoryStream>();
  const std::vector<uint8_t> later(768, 5);
  stream->Write(later.data(), 768);
  lumpinfo_t lump;
  lump.stream = stream;
  lump.position = 0;
  lump.size = 768;
  lump.name = UpperName8("PALETTE");
  lumpinfo.push_back(lump);
  // The lump count and the name hash both have to follow the new entry before a lookup by name can
  // find it.
  numlumps = static_cast<int32_t>(lumpinfo.size());
  {
    TCapturePrint quiet;
    W_InitLumpHash();
  }
  // Proves that the name now leads to the new lump, so the 9 read next is not just the result of a
  // stale lookup.
  ASSERT_EQ(W_GetNumForName("PALETTE"), numlumps - 1);
  EXPECT_EQ(V_ReadPalette(ZONE_STATIC)[0], 9);
}

TEST_F(Palettes, DrawTranslationStartsAsIdentity) {
  for (int32_t i = 0; i < 256; i++) ASSERT_EQ(DrawTranslation8[i], i);
}

}  // namespace
