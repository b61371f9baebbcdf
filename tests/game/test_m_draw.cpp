// Menu drawing: the message box's layout and the rows it copies, the pages'
// pictures and texts, the helpers' bars and sliders, the background choices
// and the darkening, shared or not with the darkening thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Base/m_sha1.h"
#include "game/d_frame.h"
#include "game/mn_text.h"
#include "golden_fixture.h"
#include "menu_fixture.h"
#include "resources/v_surface.h"

namespace {

// Draws menu pages into memory and reads single pixels or rows back. The fixtures build a small
// WAD in which pictures are plain blocks of one colour and letters are drawn in colours derived
// from their character codes, so a pixel value tells what was drawn there. Pages are mostly
// composed on MENUSCREEN and laid over FRAME, so tests prefill both with known values to see what
// was cleared, copied or left alone. Menu state, light tables and screen buffers are globals,
// which the fixtures set before drawing and put back afterwards.
constexpr int32_t FRAME = 0;

// Light table 16 halves every index.
std::vector<uint8_t> HalvingShades() {
  // Thirty-four tables of 256 entries follow one another, and all but table 16 leave colours as
  // they are. A darkened pixel is therefore easy to tell: 100 becomes 50, while use of another
  // table would leave 100.
  std::vector<uint8_t> shades(34 * 256);
  for (int32_t m = 0; m < 34; m++)
    for (int32_t c = 0; c < 256; c++) shades[m * 256 + c] = static_cast<uint8_t>(m == 16 ? c / 2 : c);
  return shades;
}

// Lends its own light tables to the renderer. The renderer keeps a bare pointer into the vector,
// so TearDown clears it before the vector goes away, and it also resets wipeinprogress, which one
// test sets.
class MenuDrawing : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    shades = HalvingShades();
    V_RendererColourLinks.colormaps = shades.data();
  }
  void TearDown() override {
    V_RendererColourLinks.colormaps = nullptr;
    wipeinprogress = false;
    TMenuTest::TearDown();
  }
  static std::string Row4(int32_t y, int32_t from, int32_t to) { return Row(MENUSCREEN, y, from, to); }
  static uint8_t At(int32_t screen, int32_t x, int32_t y) {
    return ScreenBuffers[screen][y * V_GetScreenWidth(screen) + x];
  }
  static void Fill(int32_t screen, uint8_t value) {
    std::fill_n(ScreenBuffers[screen], V_ScreensByteSize(screen), value);
  }
  // Sets the menu variables directly instead of going through key presses, so a test can start on
  // any page and item.
  static void Open(menupageid_t page, int16_t item = 0) {
    menuactive = true;
    currentMenu = M_Page(page);
    itemOn = item;
  }
  std::vector<uint8_t> shades;
};

// The pictures of the pages, one colour each, under their long names.
const char* const PAGEALIASES =
    "SAVLS=SaveLoadScreen\r\nSELEP=SelectEpisode\r\nSELSK=SelectSkill\r\nPNBOX=PlayerNameBox\r\nBRIEF=BriefScreen\r\n"
    "EPB1=EpisodeButton1\r\nEPB2=EpisodeButton2\r\nEPB3=EpisodeButton3\r\n"
    "SKB1=SkillButton1\r\nSKB2=SkillButton2\r\nSKB3=SkillButton3\r\nSKB4=SkillButton4\r\n"
    "MPRIM=MissionPrimary[2][3]\r\nMSECD=MissionSecondary[2][3]\r\nMTEXT=MissionText[2][3]\r\n";

// The colours differ from picture to picture, so one pixel is enough to identify which was drawn.
// The text lump has ten one-letter lines, which lets the briefing test tell from the letter which
// line stands where.
void AddPagePictures(TWadWriter& w) {
  const struct {
    const char* name;
    int32_t width, height, colour;
  } pictures[] = {{"SAVLS", 2, 2, 205}, {"SELEP", 2, 2, 201}, {"SELSK", 2, 2, 202},
                  {"PNBOX", 3, 3, 203}, {"BRIEF", 2, 2, 204},
                  {"EPB1", 2, 2, 211},  {"EPB2", 2, 2, 212},  {"EPB3", 2, 2, 213},  {"SKB1", 2, 2, 221},
                  {"SKB2", 2, 2, 222},  {"SKB3", 2, 2, 223},  {"SKB4", 2, 2, 224},  {"MPRIM", 2, 2, 231},
                  {"MSECD", 2, 2, 232}, {"M_TARNO", 100, 40, 240}};
  for (const auto& p : pictures) AddLump(w, p.name, PlainPatch(p.width, p.height, p.colour));
  AddLump(w, "MTEXT", "A\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\nH\r\nI\r\nJ\r\n");
}

class MenuPageDrawing : public MenuDrawing {
 protected:
  void SetUp() override {
    MenuDrawing::SetUp();
    StartMenus(PAGEALIASES, AddPagePictures);
    // Colour 3 marks the frame's untouched pixels.
    Fill(FRAME, 3);
  }
};

TEST_F(MenuPageDrawing, TheQuitBoxClearsAndCopiesOnlyItsRows) {
  // Nine reads back as a tab in a row string and clear pixels read as dots, so the rows that the
  // box cleared can be told from those it left.
  Fill(MENUSCREEN, 9);
  M_ConfirmQuit();
  M_DrawMenus();
  // Height 26 and top 87: 133 rows, the lines one font height + 2 apart.
  EXPECT_EQ(Row4(132, 0, 4), "....");
  EXPECT_EQ(Row4(133, 0, 2), "\t\t");
  EXPECT_EQ(Row4(95, 101, 103), ".A");
  EXPECT_EQ(Row4(103, 108, 110), ".Q");
  EXPECT_EQ(Row4(111, 0, 320), std::string(320, '.'));
  EXPECT_EQ(Row4(119, 122, 125), "..P");  // "(" is one clear pixel
  EXPECT_EQ(At(FRAME, 102, 95), 'A');
  // Row 132 is copied, but its clear pixels let the frame show through. Row 133 is not copied at
  // all; if it were, the 9 from the work screen would appear here.
  EXPECT_EQ(At(FRAME, 0, 132), 3);
  EXPECT_EQ(At(FRAME, 0, 133), 3);
  ExpectGolden("menu_quit_box", ScreenBuffers[MENUSCREEN], 320, 200);
}

TEST_F(MenuPageDrawing, AMessageTallerThanTheScreenStaysOnIt) {
  std::string text;
  // Lines stand 8 rows apart in the quit box, so forty of them would need 320 rows on a screen of
  // 200.
  for (int32_t i = 0; i < 40; i++) text += "LINE\r\n";
  M_StartMessage(text, nullptr, false);
  Fill(MENUSCREEN, 9);
  M_DrawMenus();
  EXPECT_EQ(Row4(199, 0, 2), "..");
}

TEST_F(MenuPageDrawing, MainShowsTheLogoAndItsItemsWithTheCursorItemSelected) {
  Open(MP_MAIN, 2);
  M_DrawMenus();
  // The logo is 100 by 40 pixels. Centred on 320 it starts at (320 - 100) / 2 = 110 and ends at
  // 209, and from row 6 it ends at row 45, so these probes hit two opposite corners and the pixel
  // just outside.
  EXPECT_EQ(At(MENUSCREEN, 110, 6), 240);
  EXPECT_EQ(At(MENUSCREEN, 109, 6), 0);
  EXPECT_EQ(At(MENUSCREEN, 209, 45), 240);
  // "Load Game" in set C at y 93; "Options" in set B at y 79.
  EXPECT_EQ(At(MENUSCREEN, 140, 93), 250);
  EXPECT_EQ(Row4(79, 0, 320).find(static_cast<char>('O' + 120)),
            static_cast<size_t>((320 - MN_BigTextWidth("Options", MN_BIGSET_B)) / 2));
  ExpectGolden("menu_main", ScreenBuffers[MENUSCREEN], 320, 200);
}

TEST_F(MenuPageDrawing, NewGamePagesShowTheirPicturesAtTheirPlaces) {
  const struct {
    menupageid_t page;
    int16_t item;
    int32_t x, y, colour;
  } cases[] = {{MP_EPISODE, 0, 36, 22, 211}, {MP_EPISODE, 1, 36, 81, 212},  {MP_EPISODE, 2, 37, 142, 213},
               {MP_SKILL, 0, 51, 16, 221},   {MP_SKILL, 1, 50, 62, 222},    {MP_SKILL, 2, 52, 106, 223},
               {MP_SKILL, 3, 52, 150, 224},  {MP_PILOTNAME, 0, 108, 80, 203}, {MP_BRIEFING, 0, 10, 8, 204}};
  for (const auto& c : cases) {
    Open(c.page, c.item);
    M_DrawMenus();
    EXPECT_EQ(At(MENUSCREEN, c.x, c.y), c.colour) << c.page << " " << c.item;
    // The corner pixel shows the page's backdrop: the episode picture, colour 201, is also used
    // behind the pilot name, while the skill page has its own, colour 202. The briefing is left
    // out of this check.
    const bool background = c.page == MP_EPISODE || c.page == MP_PILOTNAME;
    if (c.page != MP_BRIEFING) EXPECT_EQ(At(MENUSCREEN, 0, 0), background ? 201 : 202) << c.page;
  }
}

TEST_F(MenuPageDrawing, ThePilotNameBlinksItsCursorWhileTyped) {
  Open(MP_MAIN);
  Key(13);
  // The cursor changes every 18 tics: shown for 0 to 17, hidden from 18 and back at 36. The three
  // letters are five pixels wide each from x 120, which puts the cursor at 135.
  for (const auto& [tic, cursor] : {std::pair{0, true}, std::pair{17, true}, std::pair{18, false},
                                    std::pair{36, true}}) {
    gametic = tic;
    M_DrawMenus();
    EXPECT_EQ(Row4(102, 119, 135), ".AAAAACCCCCEEEEE") << tic;
    EXPECT_EQ(At(MENUSCREEN, 135, 102), cursor ? '_' : 0) << tic;
  }
  // At tic 0 the blink would show the cursor, so its absence here comes from the entry having
  // ended.
  pilotnameentry = 0;
  gametic = 0;
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 135, 102), 0);
}

TEST_F(MenuPageDrawing, TheBriefingShowsTheLevelsObjectivesAndTwoColumnsOfText) {
  gameepisode = 2;
  gamemap = 3;
  Open(MP_BRIEFING);
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 14, 53), 231);
  EXPECT_EQ(At(MENUSCREEN, 170, 53), 232);
  for (int32_t line = 0; line < 10; line++) {
    const int32_t x = line < 8 ? 12 : 168, y = 128 + 8 * (line % 8);
    EXPECT_EQ(At(MENUSCREEN, x, y), 'A' + line) << line;
  }
  // The aliases name objectives for episode 2, map 3 only. On map 4 the page must still draw its
  // backdrop and simply leave the objectives and text out.
  gamemap = 4;
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 10, 8), 204);
  EXPECT_EQ(At(MENUSCREEN, 14, 53), 0);
  EXPECT_EQ(At(MENUSCREEN, 12, 128), 0);
}

TEST_F(MenuPageDrawing, HelpOneHasItsBarsPairsAndTheBackgroundFlat) {
  Open(MP_HELP1);
  M_DrawMenus();
  // A bar is a row of 64 on top, a body of 63 and a row of 80 below. The title bar spans rows 15
  // to 30 and the section bar rows 34 to 43, so the probes sit on the edges where the colour
  // changes.
  const struct {
    int32_t y;
    char colour;
  } bar[] = {{15, 64}, {16, 63}, {29, 63}, {30, 80}, {34, 64}, {35, 63}, {42, 63}, {43, 80}, {112, 64}, {160, 64}};
  for (const auto& b : bar) EXPECT_EQ(Row4(b.y, 0, 2), std::string(2, b.colour)) << b.y;
  // "F1: " through the menu translation, then "HELP" plain.
  EXPECT_EQ(At(MENUSCREEN, 10, 48), 'F' + 100);
  EXPECT_EQ(At(MENUSCREEN, 29, 48), 'H');
  EXPECT_EQ(At(MENUSCREEN, 210, 48), 'F' + 100);
  EXPECT_EQ(At(MENUSCREEN, 0, 47), 1 + 47 % 8);  // the flat below
  EXPECT_FALSE(menuhelpscreen);
  ExpectGolden("menu_help1", ScreenBuffers[MENUSCREEN], 320, 200);
}

TEST_F(MenuPageDrawing, HelpTwoHasItsMovementAndWeaponBars) {
  Open(MP_HELP2);
  M_DrawMenus();
  const struct {
    int32_t y;
    char colour;
  } bar[] = {{15, 64}, {30, 80}, {34, 64}, {43, 80}, {142, 64}, {143, 63}, {150, 63}, {151, 80}};
  for (const auto& b : bar) EXPECT_EQ(Row4(b.y, 0, 2), std::string(2, b.colour)) << b.y;
  // The binding rows' labels in plain text: Move forward, Move backward.
  EXPECT_EQ(At(MENUSCREEN, 10, 48), 'M');
  EXPECT_EQ(At(MENUSCREEN, 160, 48), 'M');
}

TEST_F(MenuPageDrawing, TheItemListWritesBangNamesOptionsArrowsAndNeighbours) {
  bool option = false;
  menupage_t& sound = *M_Page(MP_SOUND);
  // A leading "!" makes the list write the name, without the mark itself; a name without it stays
  // unwritten. An item with an option pointer also gets its Y or N.
  sound.items[0] = {1, "!Sound", "", nullptr, &option, 0};
  sound.items[1] = {1, "Hidden", "", nullptr, nullptr, 0};
  sound.items[2] = {1, "!Plain", "", nullptr, nullptr, 0};
  Open(MP_SOUND, 1);
  M_DrawMenus();
  EXPECT_EQ(Row4(65, 31, 34), ".SS");
  EXPECT_EQ(At(MENUSCREEN, 57, 65), ':' + 100);
  EXPECT_EQ(At(MENUSCREEN, 66, 65), 'N' + 100);
  // The arrow at item 1 x 8 + 65 - 1; "Hidden" is not written.
  EXPECT_EQ(Row4(74, 0, 320).find_first_not_of('.'), 24u);
  EXPECT_EQ(At(MENUSCREEN, 24, 72), 91);
  EXPECT_EQ(At(MENUSCREEN, 24, 71), 0);
  EXPECT_EQ(Row4(81, 31, 33), ".P");
  EXPECT_EQ(At(MENUSCREEN, 5, 44), '<' + 100);
  EXPECT_EQ(At(MENUSCREEN, 305, 44), '>' + 100);
  // The item holds a pointer to the option, so the next drawing shows the new value without the
  // page being changed.
  option = true;
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 66, 65), 'Y' + 100);
  // General has neighbours but no arrow; Main has neither.
  Open(MP_GENERAL);
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 24, 64), 0);
  EXPECT_EQ(At(MENUSCREEN, 5, 44), '<' + 100);
  Open(MP_MAIN);
  M_DrawMenus();
  EXPECT_EQ(At(MENUSCREEN, 5, 44), 0);
  EXPECT_EQ(At(MENUSCREEN, 305, 44), 0);
}

TEST_F(MenuPageDrawing, SlidersFillTheirMarksUpToTheValueRoundingHalvesToEven) {
  std::fill_n(ScreenBuffers[MENUSCREEN], 320 * 200, 0);
  const struct {
    int32_t y, width, count, value, filled, marks;
  } cases[] = {{10, 16, -1, 0, 0, 64}, {30, 16, -1, 7, 30, 64}, {50, 16, -1, 15, 64, 64},
               {70, 1, 17, 3, 0, 4},   {90, 1, 17, 4, 1, 4},    {110, 4, 1, 3, 16, 16}};
  for (const auto& c : cases) M_DrawSlider(20, c.y, c.width, c.count, c.value);
  for (const auto& c : cases) {
    // The mark row is width * 8 + 3 pixels long and holds width * 4 marks: for width 16 that is
    // 131 pixels and 64 marks. Filled marks have colour 136 and the others 251, so the two counts
    // must add up to the total.
    const std::string marks = Row4(c.y + 2, 20, 20 + c.width * 8 + 3);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), static_cast<char>(136)), c.filled) << c.y;
    EXPECT_EQ(std::count(marks.begin(), marks.end(), static_cast<char>(251)), c.marks - c.filled) << c.y;
    EXPECT_EQ(At(MENUSCREEN, 20, c.y + 5), 80) << c.y;
    EXPECT_EQ(At(MENUSCREEN, 20 + c.width * 8 + 2, c.y + 1), 64) << c.y;
    EXPECT_EQ(At(MENUSCREEN, 21, c.y + 10), 80) << c.y;
    EXPECT_EQ(At(MENUSCREEN, 21, c.y + 1), 72) << c.y;
  }
  ExpectGolden("menu_sliders", ScreenBuffers[MENUSCREEN], 320, 200);
}

TEST_F(MenuPageDrawing, TheBackgroundSettingChoosesShadowFlatOrNothing) {
  // Setting 0 leaves the 100, 1 halves it to 50, and 2 lays the flat, whose value at this corner
  // is 1 + (199 % 64) % 8 = 8. The load page is darkened even with setting 2. Settings 3 and 6 are
  // out of range and are stored back as 0.
  const struct {
    int32_t setting;
    menupageid_t page;
    int32_t stored;
    uint8_t corner;  // the frame where the page draws nothing
  } cases[] = {{0, MP_OPTIONS, 0, 100}, {1, MP_OPTIONS, 1, 50}, {2, MP_OPTIONS, 2, 8},
               {2, MP_LOAD, 2, 50},      {3, MP_OPTIONS, 0, 100}, {6, MP_OPTIONS, 0, 100}};
  for (const auto& c : cases) {
    shademenubackground = c.setting;
    Fill(FRAME, 100);
    Open(c.page);
    M_DrawMenus();
    EXPECT_EQ(shademenubackground, c.stored) << c.setting;
    EXPECT_EQ(At(FRAME, 0, 199), c.corner) << c.setting << " " << c.page;
  }
  // No darkening while a fade runs.
  shademenubackground = 1;
  wipeinprogress = true;
  Fill(FRAME, 100);
  M_DrawMenus();
  EXPECT_EQ(At(FRAME, 0, 199), 100);
}

TEST_F(MenuPageDrawing, AMissingBackgroundFlatFallsBackToTheGamesOwn) {
  menubackgroundflat = "NOSUCH";
  M_DrawBackgroundFlat(menubackgroundflat);
  // The flat repeats every 64 pixels in both directions, and its value follows from the sum of
  // column and row. At x 69 and y 3 that is 5 + 3 = 8, giving 1; at the far corner 63 + 7 = 70,
  // giving 7.
  EXPECT_EQ(At(MENUSCREEN, 64 + 5, 3), 1 + 8 % 8);
  EXPECT_EQ(At(MENUSCREEN, 319, 199), 1 + (199 % 64 + 63) % 8);
}

class MenuShortFlat : public MenuDrawing {};

TEST_F(MenuShortFlat, AShortFlatIsNotTiledAndWarnsOnce) {
  // A flat is 64 by 64 bytes, so 100 bytes cannot fill one tile and reading on would run past the
  // lump.
  StartMenus("", [](TWadWriter& w) { AddLump(w, "SHORTF", std::string(100, '\x05')); });
  TCapturePrint print;
  std::fill_n(ScreenBuffers[MENUSCREEN], 320 * 200, 0);
  M_DrawBackgroundFlat("SHORTF");
  // The second call is there to show that the warning is not printed again, since menus are
  // redrawn every frame.
  M_DrawBackgroundFlat("SHORTF");
  EXPECT_EQ(Row4(0, 0, 4), "....");
  EXPECT_EQ(print.Text(), "I_Warning: M_DrawBackgroundFlat(): Flat SHORTF is too short\r\n");
}

class MenuHelpPictureDrawing : public MenuDrawing {};

TEST_F(MenuHelpPictureDrawing, HelpPicturesGoOntoTheFrameUndarkenedWithTheQuoteOnTheFourteenth) {
  StartMenus("", [](TWadWriter& w) {
    for (int32_t n = 1; n <= 14; n++) AddLump(w, FormatText("HELP%.2d", n), PlainPatch(320, 200, 5));
  });
  shademenubackground = 1;
  Open(MP_HELPPICTURES);
  // The index counts from 0, so 12 is the thirteenth picture and 13 the fourteenth, the one with
  // the quote.
  helppictureindex = 12;
  M_DrawMenus();
  // Darkening is switched on, and a darkened 5 would read 2.
  EXPECT_EQ(At(FRAME, 0, 199), 5);
  EXPECT_FALSE(menuhelpscreen);
  // The page itself passes through the work screen; the quote is laid on it.
  const char quoted = static_cast<char>('A' + 100);
  EXPECT_EQ(Row(FRAME, 137).find(quoted), std::string::npos);
  helppictureindex = 13;
  menuquote = 0;
  M_DrawMenus();
  EXPECT_NE(Row(FRAME, 137).find(quoted), std::string::npos);
  EXPECT_EQ(At(FRAME, 0, 199), 5);
}

// The frame's two halves, darkened by the darkening thread and the caller,
// read back the same as one pass.
class MenuDarkening : public MenuDrawing {};

TEST_F(MenuDarkening, TheThreadedDarkeningMatchesTheSinglePass) {
  StartMenus("", nullptr, 322, 202);
  std::vector<uint32_t> frame(322 * 202);
  // The frame is a local vector, so the global pointer and the video mode must be put back before
  // the test returns.
  uint32_t* const savedbuffer = ScreenBuffer32;
  const uint8_t savedmode = VideoMode;
  ScreenBuffer32 = frame.data();
  VideoMode = 1;
  shademenubackground = 1;
  std::vector<std::string> digests;
  for (const bool threads : {false, true}) {
    // The frame is refilled for both passes, otherwise the second would darken what the first had
    // already darkened. The multiplier spreads the index over all four bytes, so neighbouring
    // pixels differ.
    for (size_t i = 0; i < frame.size(); i++) frame[i] = static_cast<uint32_t>(i * 2654435761u);
    usemultithread = threads;
    M_ShadeMenuBackground();
    digests.push_back(SHA1BufferText(frame.data(), static_cast<int64_t>(frame.size() * 4)));
  }
  // Each byte is halved with its lost low bit added back, so 5 becomes 2 + 1 = 3. The masks keep
  // bits from crossing into the next byte, and the sum is at most 128, so it cannot carry. The
  // frame still holds the threaded pass here.
  EXPECT_EQ(frame.back(), ((static_cast<uint32_t>((frame.size() - 1) * 2654435761u) >> 1) & 0x7F7F7F7Fu) +
                              (static_cast<uint32_t>((frame.size() - 1) * 2654435761u) & 0x01010101u));
  EXPECT_EQ(frame.front(), 0u);
  ScreenBuffer32 = savedbuffer;
  VideoMode = savedmode;
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
