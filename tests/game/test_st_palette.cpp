// The screen palette of a level: palette 0 of "PALETTE" is applied by the
// first frame after a level starts, and again only after the next start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/m_format.h"
#include "Base/m_stringlist.h"
#include "Base/v_palettes.h"
#include "game/st_stuff.h"
#include "hud_fixture.h"
#include "render_soft/core/r_paletteeffect.h"
#include "render_soft/core/render_data_fixture.h"
#include "st_fixture.h"
#include "support/test_support.h"

namespace {

// Runs on the render data fixture alone, without the status-bar player. Which palette was shown
// last is state outside the fixture, so it is reset on both sides of a test to keep one test's
// level start from reaching the next.
class StatusBarPalette : public TRenderDataTest {
 protected:
  void SetUp() override {
    TRenderDataTest::SetUp();
    ST_ResetPalette();
  }
  void TearDown() override {
    ST_ResetPalette();
    TRenderDataTest::TearDown();
  }
};

TEST_F(StatusBarPalette, AWarpedLevelShowsPaletteZeroFromItsFirstFrame) {
  // Palette 0 all mid-grey, palette 1 white.
  Add("PALETTE", std::string(768, '\x20') + std::string(768, '\x3f'));
  Install();
  // Zero stands for not set: the grey of palette 0 is checked to be something else.
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u) << "no level started";
  ST_StartLevel();
  ST_UpdatePalette();
  const uint32_t grey = ScreenPalette32[5];
  EXPECT_NE(grey, 0u);
  EXPECT_EQ(ScreenPalette32[200], grey);
  // Shown already: not set again until the next level starts.
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  // The entries were wiped behind its back, so their staying 0 proves that this call did not write
  // the palette again.
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u);
  ST_StartLevel();
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], grey);
}

TEST_F(StatusBarPalette, AShortOrMissingPaletteLumpSetsNothing) {
  // One palette is 256 colours of three bytes, 768 in all, so 100 bytes do not hold even palette
  // 0.
  Add("PALETTE", std::string(100, '\x20'));
  Install();
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_StartLevel();
  ST_UpdatePalette();
  EXPECT_EQ(ScreenPalette32[5], 0u);
}

}  // namespace

// The palette effects of the status-bar player.
namespace {

// Palette k has every byte k, so the screen shows which one was set.
std::string NumberedPalettes(int32_t count) {
  std::string bytes;
  for (int32_t k = 0; k < count; k++) bytes += std::string(768, static_cast<char>(k));
  return bytes;
}

class PaletteEffects : public TStatusBarTest {
 protected:
  // The palette the frame set, or -1 when it set none.
  int32_t Frame() {
    // No palette here produces this value, so finding it again means that the frame set nothing.
    // PaletteEffectNumber is cleared as well, so the number returned is one that this update
    // stored.
    std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0xdeadbeefu);
    PaletteEffectNumber = -1;
    ST_UpdatePalette();
    if (ScreenPalette32[7] == 0xdeadbeefu) return -1;
    EXPECT_EQ(ScreenPalette32[7], Shown(PaletteEffectNumber)) << "the tint and the screen disagree";
    return PaletteEffectNumber;
  }
  // What palette k of the lump looks like on the screen.
  static uint32_t Shown(int32_t k) {
    // Goes through the program's own conversion, so the test need not know how a byte becomes a
    // screen colour. It replaces the current screen palette in doing so.
    const std::string palette(768, static_cast<char>(k));
    I_SetScreenPalette(reinterpret_cast<const uint8_t*>(palette.data()));
    return ScreenPalette32[7];
  }
};

// The expected numbers fit steps of eight, rounded up. Damage 1 gives (1 + 7) / 8 = 1, shown as
// palette 2; damage 100 gives 13, held at 7, shown as 8. Strength first becomes 12 - value / 64:
// 767 leaves 1 and so palette 2, 768 leaves 0 and no tint.
TEST_F(PaletteEffects, EachStateSelectsItsPalette) {
  Add("PALETTE", NumberedPalettes(22));
  Start();
  struct Case {
    const char* what;
    std::function<void(player_t&)> set;
    // Flash n fits 13 + n with n held at 8. Bonus 24 gives (24 + 7) / 8 = 3 and palette 9 + 3 =
    // 12, the highest of its kind. The suit blinks near its end: 120 has bit 8 set and shows 13,
    // 119 has not and shows 0.
    int32_t palette;
  } cases[] = {
      {"nothing", [](player_t&) {}, 0},
      {"dead", [](player_t& p) { p.playerstate = PST_DEAD, p.damagecount = 100; }, 4},
      {"damage 1", [](player_t& p) { p.damagecount = 1; }, 2},
      {"damage 100", [](player_t& p) { p.damagecount = 100; }, 8},
      {"strength 1", [](player_t& p) { p.powers[pw_strength] = 1; }, 3},
      {"strength 767", [](player_t& p) { p.powers[pw_strength] = 767; }, 2},
      {"strength 768", [](player_t& p) { p.powers[pw_strength] = 768; }, 0},
      {"flash 1", [](player_t& p) { p.plasmaflash = 1; }, 14},
      {"flash 8", [](player_t& p) { p.plasmaflash = 8; }, 21},
      {"flash 50", [](player_t& p) { p.plasmaflash = 50; }, 21},
      {"bonus 1", [](player_t& p) { p.bonuscount = 1; }, 10},
      {"bonus 24", [](player_t& p) { p.bonuscount = 24; }, 12},
      {"bonus 200", [](player_t& p) { p.bonuscount = 200; }, 12},
      {"suit 129", [](player_t& p) { p.powers[pw_ironfeet] = 129; }, 13},
      {"suit 120", [](player_t& p) { p.powers[pw_ironfeet] = 120; }, 13},
      {"suit 119", [](player_t& p) { p.powers[pw_ironfeet] = 119; }, 0},
      {"damage over flash", [](player_t& p) { p.damagecount = 1, p.plasmaflash = 5; }, 2},
      {"flash over bonus", [](player_t& p) { p.plasmaflash = 1, p.bonuscount = 5; }, 14},
      {"bonus over suit", [](player_t& p) { p.bonuscount = 1, p.powers[pw_ironfeet] = 500; }, 10},
  };
  // The last three rows fix the order of precedence: damage, then flash, then bonus, then suit.
  // The dead row puts its own palette before damage.
  for (const Case& c : cases) {
    players[0] = {};
    players[0].mo = &ship;
    // Makes the next update set a palette even if it is number 0; without it the row "nothing"
    // would give -1.
    ST_StartLevel();
    c.set(players[0]);
    EXPECT_EQ(Frame(), c.palette) << c.what;
    // The second frame with the same state has to leave the screen palette untouched.
    EXPECT_EQ(Frame(), -1) << c.what << ": set again though unchanged";
  }
}

TEST_F(PaletteEffects, AShortPaletteLumpShowsPaletteZeroWithOneWarning) {
  Add("PALETTE", NumberedPalettes(3));
  Start();
  TCapturePrint capture;
  players[0].damagecount = 100;
  Frame();
  EXPECT_EQ(ScreenPalette32[7], Shown(0));
  // 60 gives (60 + 7) / 8 = 8, held at 7, so it asks for palette 8 just as 100 did. The same
  // missing palette must not be reported again.
  players[0].damagecount = 60;
  Frame();
  EXPECT_EQ(ScreenPalette32[7], Shown(0));
  EXPECT_EQ(capture.Text(), "I_Warning: ST_UpdatePalette(): PALETTE holds no palette 8\r\n");
}

TEST_F(PaletteEffects, EveryLevelStartButTheFirstPutsPaletteZeroBack) {
  Add("PALETTE", NumberedPalettes(22));
  // ST_Init stops on a missing lump, so the pictures have to be there although only palettes
  // matter here.
  AddTarnoHudLumps(wad);
  Install();
  ST_Init();
  // Wiped after ST_Init and before the level start, so whatever appears was written by
  // ST_StartLevel itself and not by an update.
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_StartLevel();
  EXPECT_EQ(ScreenPalette32[7], 0u) << "the first start keeps the start-up palette";
  players[0].damagecount = 100;
  ST_UpdatePalette();
  ASSERT_EQ(ScreenPalette32[7], Shown(8));
  std::fill(std::begin(ScreenPalette32), std::end(ScreenPalette32), 0u);
  ST_StartLevel();
  EXPECT_EQ(ScreenPalette32[7], Shown(0));
}

TEST_F(PaletteEffects, StartUpStopsOnAMissingLump) {
  // Takes the palette and the first and last lump of each numbered run, so a loop that stops one
  // short is noticed.
  for (const char* missing : {"PALETTE", "FNTA048", "FNTA057", "STKEYS0", "STKEYS5"}) {
    TWadWriter lumps;
    if (std::string(missing) != "PALETTE") AddLump(lumps, "PALETTE", NumberedPalettes(1));
    std::vector<std::string> names = TarnoHudPictureNames();
    // Removes nothing when the missing lump is the palette, which is not among the picture names
    // and was left out above.
    std::erase(names, std::string(missing));
    AddHudPictures(lumps, names, [](const std::string&) { return EmptyPicture(); });
    const std::string path = dir.File(std::string(missing) + ".wad");
    ASSERT_TRUE(lumps.SaveToFile(path));
    TDStringList files;
    files.Add(path);
    // The lump directory is global, so the files of the round before have to be closed first.
    W_ShutDown();
    W_InitMultipleFiles(files);
    try {
      ST_Init();
      // Reached only when ST_Init returns in spite of the gap.
      ADD_FAILURE() << missing;
    } catch (const TFatalError& e) {
      EXPECT_EQ(std::string(e.what()), FormatText("W_GetNumForName(): %s not found!\r\n", missing));
    }
  }
}

}  // namespace
