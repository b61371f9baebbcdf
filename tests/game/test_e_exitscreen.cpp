/*
 * Checks the text screen shown on leaving: when it appears, which lump it takes, how cells become
 * pixels, and when it ends. StartWith builds a WAD with or without the lump and starts the video
 * with a palette made for these tests, in which each text colour has a known entry. E_Init then
 * picks the screen, E_Ticker moves the counter for blinking and ending, and E_DrawEndScreen fills
 * the buffer that Pixel reads. The end is seen as a window Destroy event, which Quits counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/platform/i_window.h"
#include "game/d_event.h"
#include "game/e_exitscreen.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "patchtexts_fixture.h"
#include "resources/tz_builtins.h"
#include "resources/tz_release.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"

namespace {

// Packed as 0xRRGGBB and indexed by the colour number found in a cell's attribute byte.
constexpr uint32_t TEXTCOLOURS[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                      0x555555, 0x5555FF, 0x55FFFF, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A palette whose entry 100 + c is text colour c (entry 110 is 0x55FFFF too,
// so c = 10, 0x55FF55, falls to its nearest, green 102), the rest a dim red
// ramp.
std::string TextPalette() {
  std::string palette(768, '\0');
  // The ramp begins at 1, not 0, so that no entry but 100 is black and text colour 0 has a single
  // match.
  for (int32_t i = 0; i < 256; i++) palette[3 * i] = char(i / 4 + 1);
  // Has to follow the ramp, which it overwrites at 100..115. The shifts 16, 8 and 0 take red,
  // green and blue: colour 6 becomes AA, 55, 00 at entry 106.
  for (int32_t c = 0; c < 16; c++)
    for (int32_t k = 0; k < 3; k++) palette[3 * (100 + c) + k] = char((TEXTCOLOURS[c] >> (16 - 8 * k)) & 0xFF);
  return palette;
}

class ExitScreen : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    gamescreen = GS_LEVEL;
  }
  // The last call to Quits discards quits that a test left unread, so the next test does not count
  // them.
  void TearDown() override {
    E_ShutDown();
    Quits();
    THudTest::TearDown();
  }
  // A null lump leaves ENDTARNO out of the WAD. The lumps are added before Start, which gets the
  // finished WAD.
  void StartWith(const std::string* lump) {
    if (lump) Add("ENDTARNO", *lump);
    AddFonts();
    Start(320, 200, TextPalette());
  }
  // The quits posted since the last call.
  static int32_t Quits() {
    // Static so that the lambda can count without a capture, and set to 0 on every call so that
    // counts do not add up.
    static int32_t count;
    count = 0;
    I_PollWindowEvents([](const TWindowEvent& e) { count += e.kind == TWindowEventKind::Destroy; });
    return count;
  }
  static bool Event(int32_t type) { return E_HandleEvent(event_t{type, 'a', 0, 0}); }
  // The render buffer's pixel of cell (column, row), glyph pixel (k, j).
  static uint8_t Pixel(int32_t column, int32_t row, int32_t k, int32_t j) {
    // Cells are 8 x 8 pixels, so cell (79, 24) begins at pixel column 632 of row 192.
    return E_RenderBuffer()[(row * 8 + j) * E_BUFFERWIDTH + column * 8 + k];
  }

  TKeep<gamescreen_t, bool, bool, bool> keep{gamescreen, displayendscreen, config_netgame, demoplayback};
};

// Cells: 'A' white on blue, blinking 'B' yellow on red, a code 0 cell green
// on cyan, the rest blank black.
std::string FixtureScreen() {
  std::string cells(E_SCREENBYTES, '\0');
  // A cell is a character and an attribute: the low four bits are the text colour, the next three
  // the background, the top bit blinking. 0xCE is thus colour 14 on 4, blinking.
  const unsigned char fill[][2] = {{'A', 0x1F}, {'B', 0xCE}, {0, 0x32}, {1, 0x3A}};
  for (size_t i = 0; i < std::size(fill); i++) {
    cells[2 * i] = char(fill[i][0]);
    cells[2 * i + 1] = char(fill[i][1]);
  }
  // Cell 1999 is the last of 80 x 25, column 79 of row 24, and catches an error in the row or
  // column step.
  cells[2 * 1999] = 'Z';
  cells[2 * 1999 + 1] = 0x0F;
  return cells;
}

// A net game skips the screen unless a demo is playing. Where the screen is skipped the quit is
// posted at once, so the program ends either way.
TEST_F(ExitScreen, StartingItPrintsAndSetsTheScreenUnlessOffOrNetworked) {
  const std::string screen = FixtureScreen();
  StartWith(&screen);
  struct {
    bool display, net, demo;
    bool shown;
  } cases[] = {{true, false, false, true}, {false, false, false, false}, {true, true, false, false},
               {true, true, true, true}};
  for (const auto& c : cases) {
    displayendscreen = c.display;
    config_netgame = c.net;
    demoplayback = c.demo;
    gamescreen = GS_LEVEL;
    TCapturePrint print;
    G_StartEndScreen();
    EXPECT_EQ(gamescreen == GS_EXITSCREEN, c.shown) << c.display << c.net << c.demo;
    EXPECT_EQ(print.Text(), c.shown ? "E_Init: Initializing ENKURN screen.\r\n" : "");
    EXPECT_EQ(Quits(), c.shown ? 0 : 1);
    E_ShutDown();
  }
}

TEST_F(ExitScreen, KeyReleasesEndItAfterSeventeenTicsAndTenSecondsAlways) {
  const std::string screen = FixtureScreen();
  StartWith(&screen);
  gamescreen = GS_EXITSCREEN;
  E_Init();
  // The counter is 17 after these 16 tics, which is still too early for a key; one more tic makes
  // it 18.
  for (int32_t tic = 1; tic <= 16; tic++) E_Ticker();
  EXPECT_FALSE(Event(ev_keydown));
  EXPECT_FALSE(Event(ev_keyup)) << "counter 17";
  E_Ticker();
  EXPECT_FALSE(Event(ev_mouse));
  EXPECT_FALSE(Event(ev_joystick));
  EXPECT_EQ(Quits(), 0);
  EXPECT_TRUE(Event(ev_keyup)) << "counter 18";
  EXPECT_EQ(Quits(), 1);
  gamescreen = GS_LEVEL;
  EXPECT_FALSE(Event(ev_keyup)) << "only on the exit screen";

  // 17 tics have run, and these 332 bring the total to 349. They count although gamescreen is no
  // longer the exit screen, since the ticker does not depend on it.
  for (int32_t tic = 18; tic <= 349; tic++) E_Ticker();
  EXPECT_EQ(Quits(), 0);
  E_Ticker();
  EXPECT_EQ(Quits(), 1) << "the 350th tic";
  E_Ticker();
  E_Ticker();
  EXPECT_EQ(Quits(), 2) << "and every tic after";
  E_ShutDown();
  // After the shutdown the ticker must post nothing, even though the time limit had passed.
  E_Ticker();
  EXPECT_EQ(Quits(), 0);
}

TEST_F(ExitScreen, CellsDrawTheirGlyphsInMappedColoursAndBlink) {
  const std::string screen = FixtureScreen();
  StartWith(&screen);
  E_Init();
  E_DrawEndScreen();
  ExpectGolden("exitscreen_cells", E_RenderBuffer(), E_BUFFERWIDTH, E_BUFFERHEIGHT);
  // Stretched over the 320 x 200 frame: every second column.
  for (int32_t y = 0; y < 200; y += 7)
    for (int32_t x = 0; x < 320; x += 3)
      ASSERT_EQ(ScreenBuffers[0][y * 320 + x], E_RenderBuffer()[y * E_BUFFERWIDTH + 2 * x]) << x << " " << y;
  // 'B' of the atlas: glyph 'B' - 1.
  const auto glyph = [](uint8_t code, int32_t k, int32_t j) {
    // The atlas begins with the glyph of code 1 and has 16 glyphs to a row. 'B' is code 66, so
    // glyph 65: row 4, column 1, with its corner at pixel (8, 32).
    const int32_t g = code - 1;
    return TZ_DOSSmallFontAtlas[((g / 16) * 8 + j) * TZ_DOSSMALLFONTSIDE + (g % 16) * 8 + k] != 0;
  };
  const auto blinking = [&](bool shown) {
    for (int32_t j = 0; j < 8; j++)
      for (int32_t k = 0; k < 8; k++) {
        // Entry 114 is the yellow text and 104 the red ground; a hidden cell is plain ground, not
        // black.
        const uint8_t expected = shown && glyph('B', k, j) ? 114 : 104;
        if (Pixel(1, 0, k, j) != expected) return false;
      }
    return true;
  };
  EXPECT_TRUE(blinking(true)) << "the first frame shows the text";
  for (int32_t j = 0; j < 8; j++)
    for (int32_t k = 0; k < 8; k++) {
      EXPECT_EQ(Pixel(0, 0, k, j), glyph('A', k, j) ? 115 : 101);
      EXPECT_EQ(Pixel(2, 0, k, j), 103) << "code 0 is blank";
      EXPECT_EQ(Pixel(79, 24, k, j), glyph('Z', k, j) ? 115 : 100);
      EXPECT_EQ(Pixel(3, 0, k, j), glyph(1, k, j) ? 102 : 103) << "light green maps to its nearest";
    }
  // Counter 1..17 hides, 18..34 shows, then 0 hides again.
  struct {
    int32_t tics;
    bool shown;
  } phases[] = {{1, false}, {16, false}, {1, true}, {16, true}, {1, false}};
  // The tics add up over the phases, so the frames are drawn at counter 1, 17, 18, 34 and 0, on
  // both sides of each change.
  for (const auto& p : phases) {
    for (int32_t t = 0; t < p.tics; t++) E_Ticker();
    E_DrawEndScreen();
    EXPECT_TRUE(blinking(p.shown)) << p.tics;
  }
}

// Bytes beyond 4000 are ignored without a message. A short lump gives a warning and the built-in
// screen, a missing one the built-in screen alone.
TEST_F(ExitScreen, OnlyALumpOfAWholeScreenIsUsed) {
  const std::string builtin(reinterpret_cast<const char*>(TZ_GetEndScreen()), E_SCREENBYTES);
  const std::string fixture = FixtureScreen();
  const std::string shortlump(3999, 'X'), longlump = fixture + "extra";
  struct {
    const std::string* lump;
    const std::string* shown;
    const char* warning;
  } cases[] = {{&builtin, &builtin, ""},
               {&fixture, &fixture, ""},
               {&longlump, &fixture, ""},
               {nullptr, &builtin, ""},
               {&shortlump, &builtin, "I_Warning: E_Init(): ENDTARNO has 3999 bytes, 4000 needed\r\n"}};
  std::vector<uint8_t> pictures[2];
  for (const auto& c : cases) {
    wad.Clear();
    StartWith(c.lump);
    TCapturePrint print;
    E_Init();
    E_DrawEndScreen();
    EXPECT_EQ(print.Text(), c.warning);
    // The comparison serves as index: 0 for the built-in screen, 1 for the fixture. The first case
    // of each kind records its picture and later ones must match it.
    std::vector<uint8_t>& expected = pictures[c.shown == &fixture];
    const std::vector<uint8_t> picture(E_RenderBuffer(), E_RenderBuffer() + E_BUFFERWIDTH * E_BUFFERHEIGHT);
    if (expected.empty()) expected = picture;
    EXPECT_EQ(picture, expected) << (c.lump ? c.lump->size() : 0);
    // Everything StartWith started is closed again, as the next case starts it with another WAD.
    E_ShutDown();
    V_ShutDown();
    W_ShutDown();
    V_ResetPaletteState();
  }
  // Without this the loop would also pass if every case drew the same picture.
  EXPECT_NE(pictures[0], pictures[1]);
}

// END_TEXT_LUMP names the lump the exit screen shows; ENDTARNO is then
// passed over.
TEST_F(ExitScreen, APatchNamesTheTextScreensLump) {
  TPatchTexts texts;
  const std::string builtin(reinterpret_cast<const char*>(TZ_GetEndScreen()), E_SCREENBYTES);
  // Makes one full run from WAD to shutdown and returns the picture. A null pointer leaves that
  // lump out.
  const auto Shown = [this](const std::string* endtarno, const std::string* modlump) {
    wad.Clear();
    if (modlump) Add("MODEND", *modlump);
    StartWith(endtarno);
    E_Init();
    E_DrawEndScreen();
    std::vector<uint8_t> picture(E_RenderBuffer(), E_RenderBuffer() + E_BUFFERWIDTH * E_BUFFERHEIGHT);
    E_ShutDown();
    V_ShutDown();
    W_ShutDown();
    V_ResetPaletteState();
    return picture;
  };
  const std::string fixture = FixtureScreen();
  // Both reference pictures are made before the patch, while ENDTARNO is still the name in use.
  const std::vector<uint8_t> ofbuiltin = Shown(&builtin, nullptr), offixture = Shown(&fixture, nullptr);
  // The name is in mixed case on purpose: it has to find the lump MODEND.
  texts.Patch("END_TEXT_LUMP = ModEnd\n");
  EXPECT_EQ(Shown(&builtin, &fixture), offixture);
  EXPECT_EQ(Shown(&fixture, nullptr), ofbuiltin) << "ENDTARNO is no longer looked for";
  TCapturePrint print;
  const std::string shortlump(10, 'X');
  // The picture is not needed here; the run is made for its warning, which must give the patched
  // name and not ENDTARNO.
  Shown(nullptr, &shortlump);
  EXPECT_EQ(print.Text(), "I_Warning: E_Init(): MODEND has 10 bytes, 4000 needed\r\n");
}

}  // namespace
