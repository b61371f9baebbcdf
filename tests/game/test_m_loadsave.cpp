// The Load and Save pages: slot files read at each opening, typing a
// description, quick save and quick load, the pages' drawing, and the
// thumbnail taken from the frame and stored in every savegame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "game/g_save.h"
#include "game/m_loadsave.h"
#include "game/m_menukeys.h"
#include "game/mn_text.h"
#include "game/mn_thumbnail.h"
#include "golden_fixture.h"
#include "menu_fixture.h"
#include "patchtexts_fixture.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Every pixel of a picture from its index; none is 0 unless `holes` asks.
thumbnail_t Pattern(int32_t seed, bool holes = false) {
  thumbnail_t t;
  // The index runs from 1 to 200, so 0 stays free to mean a hole: with seed 3, pixel 0 is 4 and
  // pixel 1 is 11. Two seeds less than 200 apart differ at each pixel, so one pixel is enough to
  // tell two patterns apart.
  for (int32_t i = 0; i < THUMBNAILSIZE; i++) t[i] = static_cast<uint8_t>(1 + (i * 7 + seed) % 200);
  if (holes)
    for (int32_t r = 20; r < 40; r++)
      for (int32_t c = 30; c < 60; c++) t[r * THUMBNAILWIDTH + c] = 0;
  return t;
}

// "SaveLoadScreen": a plain backdrop the pages draw first.
const char* const SAVELOADALIASES = "SAVLS=SaveLoadScreen\r\n";
// The backdrop is one flat colour, 40, over the whole 320 by 200 page. The drawing tests read a 40
// as "nothing was drawn here".
void AddSaveLoadScreen(TWadWriter& w) { AddLump(w, "SAVLS", PlainPatch(320, 200, 40)); }
// The same with a 10-pixel "W" among the 5-pixel glyphs.
void AddWideGlyph(TWadWriter& w) {
  AddSaveLoadScreen(w);
  // The lump number is the character code, 87 for 'W'. A typed 'w' reaches this glyph because the
  // description is upper-cased.
  AddLump(w, "FNTA087", PlainPatch(10, 6, 'W'));
}

// Runs each test in a directory of its own, since the slot files are opened by bare names such as
// gamesav0.sav. The current directory and keepsavegamename belong to the whole process, so both
// are put back afterwards.
class LoadSaveTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    savedkeep = keepsavegamename;
    keepsavegamename = true;
  }
  void TearDown() override {
    // A save requested by one test must not still be pending in the next.
    G_ResetSave();
    keepsavegamename = savedkeep;
    // Leave the temporary directory here, before the member dir is destroyed; Windows, for one,
    // does not remove a directory that is some process's current one.
    std::filesystem::current_path(previous);
    TMenuTest::TearDown();
  }
  // The menus with the real load and save routines behind the function keys.
  void StartLoadSave(void (*extra)(TWadWriter&) = AddSaveLoadScreen) {
    StartMenus(SAVELOADALIASES, extra);
    // The fixture's own routines only record a call such as "loadmenu". They are replaced after
    // StartMenus, and the last line throws away what was recorded while starting.
    M_Calls.OpenLoadMenu = M_OpenLoadMenu;
    M_Calls.OpenSaveMenu = M_OpenSaveMenu;
    M_Calls.QuickSaveRequest = M_QuickSaveRequest;
    M_Calls.QuickLoadRequest = M_QuickLoadRequest;
    Calls();
  }
  // A slot file as the savegame writer makes it, with that thumbnail.
  static void WriteSlot(int32_t slot, const std::string& description, const thumbnail_t& thumbnail) {
    savegameheader_t h;
    h.description = description;
    // The header bytes take their picture from the global menuthumbnail, not from the header
    // struct. It therefore has to be set before the call, and is blanked afterwards so that a
    // later check of menuthumbnail does not find this slot's picture.
    menuthumbnail = thumbnail;
    WriteFile(slot, G_SaveGameHeaderBytes(h) + '\x1d');
    menuthumbnail.fill(0);
  }
  static void WriteFile(int32_t slot, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the next line reads it. An existing slot file is replaced, and binary mode keeps line feed
    // bytes as they are.
    std::ofstream(FormatText("gamesav%d.sav", slot), std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The palette index at (x, y) of the 320 by 200 menu page. Glyphs and patches here are each
  // filled with one value, a glyph with its own character code, so a single pixel tells which of
  // them lies on top.
  static uint8_t At4(int32_t x, int32_t y) { return ScreenBuffers[MENUSCREEN][y * 320 + x]; }

  TTempDir dir;
  std::filesystem::path previous;
  bool savedkeep = true;
};

TEST_F(LoadSaveTest, SlotFilesGiveDescriptionsThumbnailsAndLoadStatus) {
  StartLoadSave();
  const thumbnail_t full = Pattern(3);
  WriteSlot(0, "ALPHA", full);
  // The description field holds 23 bytes, so 23 of the 30 letters come back. The thumbnail check
  // for this slot shows that the long text did not push the picture out of place.
  WriteSlot(1, std::string(30, 'L'), Pattern(5));
  // Cut short: its description, a blank thumbnail, still chosen.
  std::string cut = "SHORTONE" + std::string(92, '\x7f');
  // The zero ends the description after its 8 letters. The file has 100 bytes: 23 of description,
  // 16 of version and only 61 of the 6768 thumbnail bytes. Those 61 are not zero, so a blank
  // result means that a partial picture is dropped as a whole.
  cut[8] = 0;
  WriteFile(2, cut);
  // Two bytes, shorter than the description field itself: what is there becomes the description.
  WriteFile(3, "AB");
  // The name exists but cannot be read as a file, so slot 4 must come out just like slot 9, which
  // has nothing at all.
  std::filesystem::create_directory("gamesav4.sav");

  M_OpenLoadMenu();
  EXPECT_EQ(currentMenu, M_Page(MP_LOAD));
  const struct {
    int32_t slot;
    std::string description;
    int16_t status;
    bool blank;
  } cases[] = {{0, "ALPHA", 1, false}, {1, std::string(23, 'L'), 1, false}, {2, "SHORTONE", 1, true},
               {3, "AB", 1, true},     {4, "", 0, true},                    {9, "", 0, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(savegamestrings[c.slot], c.description) << c.slot;
    EXPECT_EQ(M_Page(MP_LOAD)->items[c.slot].status, c.status) << c.slot;
    if (c.blank) EXPECT_EQ(savegamethumbnails[c.slot], thumbnail_t{}) << c.slot;
  }
  EXPECT_EQ(savegamethumbnails[0], full);
  EXPECT_EQ(savegamethumbnails[1], Pattern(5));

  // Read again at the next opening: a removed file empties its slot.
  std::filesystem::remove("gamesav0.sav");
  M_OpenLoadMenu();
  EXPECT_EQ(savegamestrings[0], "");
  EXPECT_EQ(savegamethumbnails[0], thumbnail_t{});
  EXPECT_EQ(M_Page(MP_LOAD)->items[0].status, 0);
}

// EMPTYSTRING names the slots without a file on both pages; choosing one
// to save in starts its description empty.
TEST_F(LoadSaveTest, APatchNamesTheEmptySlots) {
  TPatchTexts texts;
  StartLoadSave();
  WriteSlot(0, "ALPHA", Pattern(3));
  texts.Patch("EMPTYSTRING = Free slot\n");
  M_OpenLoadMenu();
  EXPECT_EQ(savegamestrings[0], "ALPHA");
  EXPECT_EQ(savegamestrings[1], "FREE SLOT");
  EXPECT_EQ(M_Page(MP_LOAD)->items[1].status, 0);
  menuactive = true;
  // Slot lines start at x 26, y 10 and lie 15 apart, so slot 1 is at y 10 + 1 * 15 = 25. Its first
  // glyph is the F of the patched text.
  M_DrawMenus();
  // Where slot 1's description is written.
  EXPECT_EQ(At4(26, 25), 'F');
  M_OpenSaveMenu();
  EXPECT_EQ(savegamestrings[1], "FREE SLOT");
  // The fixture has keepsavegamename on, which would otherwise keep the first word, "FREE". The
  // text for an empty slot is recognised and dropped, while saveOldString still holds it for
  // Escape.
  M_SaveSelect(1);
  EXPECT_EQ(savegamestrings[1], "");
  EXPECT_EQ(saveOldString, "FREE SLOT");
  // Ends the entry by hand; while it is open, keys go to the description and not to the menus.
  saveStringEnter = 0;
}

TEST_F(LoadSaveTest, LoadItemsLoadTheirSlotFileOnlyWhenItOpened) {
  StartLoadSave();
  WriteSlot(2, "GAMMA", Pattern(1));
  menuactive = true;
  M_OpenLoadMenu();
  const menupage_t& page = *M_Page(MP_LOAD);
  for (int32_t slot = 0; slot < SAVESLOTS; slot++) {
    // 49 is the code of '1', so slot 0 answers to '1' and slot 2 to '3'. By the same sum slot 9
    // gets 58, the colon, and not '0'.
    EXPECT_EQ(page.items[slot].shortcut, 49 + slot);
    EXPECT_EQ(M_Page(MP_SAVE)->items[slot].shortcut, 49 + slot);
    // Saving into a slot needs no file, so the items of the Save page stay selectable where those
    // of the Load page have status 0.
    EXPECT_EQ(M_Page(MP_SAVE)->items[slot].status, 1);
  }
  // The missing slot 0 can be highlighted, not loaded.
  EXPECT_TRUE(Keys({'1', KEY_ENTER}));
  EXPECT_TRUE(menuactive);
  EXPECT_EQ(itemOn, 0);
  EXPECT_EQ(savename, "");
  // The shortcut only moves the highlight; Enter then runs the item, closes the menu and leaves
  // the file name in savename.
  EXPECT_TRUE(Keys({'3', KEY_ENTER}));
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(savename, "gamesav2.sav");
}

TEST_F(LoadSaveTest, TypingADescriptionKeepsItsLimitsAndEndings) {
  StartLoadSave(AddWideGlyph);
  // Each case puts a stored description into slot 3, selects the slot and sends the keys. In the
  // backspace case "AB" loses two letters, the third backspace finds nothing to remove, and 'c'
  // gives "C". In the Escape case the entry had already been cut to "FOO" and grown to "FOOX", yet
  // the full "FOO BAR" returns.
  const struct {
    const char* name;
    bool keep;
    std::string stored;
    std::vector<int32_t> keys;
    std::string text;     // the description after the keys
    bool saved;           // a save was requested with it
  } cases[] = {
      {"first word kept", true, "FOO BAR", {}, "FOO", false},
      {"line feed ends the word", true, "FOO\nBAR", {}, "FOO", false},
      {"emptied when not kept", false, "FOO BAR", {}, "", false},
      {"upper-cased, blanks and others ignored", false, "", {'b', ' ', 'e', 173, 300, '{', '~', 't', 'a'}, "BETA",
       false},
      {"backspace shortens, not below empty", true, "AB", {127, 127, 127, 'c'}, "C", false},
      {"escape restores the old description", true, "FOO BAR", {'X', 27}, "FOO BAR", false},
      {"enter saves", true, "FOO BAR", {'2', 13}, "FOO2", true},
      {"enter with nothing saves nothing", false, "OLD", {13}, "", false},
  };
  for (const auto& c : cases) {
    // Clears the request left by the "enter saves" case; without it the case after that would
    // still see savebutton set.
    G_ResetSave();
    keepsavegamename = c.keep;
    savegamestrings[3] = c.stored;
    menuactive = true;
    M_SetCurrentMenu(M_Page(MP_SAVE));
    M_SaveSelect(3);
    EXPECT_EQ(saveOldString, c.stored) << c.name;
    // Keys that change nothing, such as the blank, 173 or 300, must still be taken, or they would
    // act on the menu behind the entry.
    for (const int32_t key : c.keys) EXPECT_TRUE(Key(key)) << c.name << " " << key;
    EXPECT_EQ(savegamestrings[3], c.text) << c.name;
    EXPECT_EQ(savebutton, c.saved) << c.name;
    if (c.saved) {
      EXPECT_EQ(savebuttonslot, 3);
      EXPECT_EQ(savedescription, c.text);
      EXPECT_FALSE(menuactive) << c.name;
      EXPECT_EQ(saveStringEnter, 0) << c.name;
    }
    // Cases that end without Enter or Escape leave the entry open.
    saveStringEnter = 0;
  }

  // 5-pixel glyphs stop at 22 characters; 10-pixel ones after 17, as 160 is
  // still below 168.
  const struct {
    int32_t key, length, width;
  } limits[] = {{'a', 22, 110}, {'w', 17, 170}};
  for (const auto& l : limits) {
    savegamestrings[5].clear();
    M_SaveSelect(5);
    // Thirty keys are more than either limit, so the surplus must be dropped. With 'a' the
    // character count stops it, as 22 * 5 = 110 pixels is far from 168. With 'w' the width is
    // tested before a letter is added: 160 still lets the 17th in, and 170 refuses the next.
    for (int32_t i = 0; i < 30; i++) Key(l.key);
    EXPECT_EQ(static_cast<int32_t>(savegamestrings[5].size()), l.length) << l.key;
    EXPECT_EQ(saveCharIndex, l.length) << l.key;
    EXPECT_EQ(MN_TextWidth(savegamestrings[5]), l.width) << l.key;
    saveStringEnter = 0;
  }
  // Without entry the keys go on to the menus.
  EXPECT_FALSE(M_SaveStringResponder('a'));
}

TEST_F(LoadSaveTest, RefusalsShowTheirMessageUntilAKey) {
  StartLoadSave();
  const struct {
    const char* name;
    bool netgame, user;
    int32_t key;
    const char* text;
  } cases[] = {
      {"load in a net game", true, true, KEY_F3, "you can't do load while in a net game!\r\n\r\npress a key."},
      {"save outside a game", false, false, KEY_F2, "you can't save if you aren't playing!\r\n\r\npress a key."},
      {"quickload in a net game", true, true, KEY_F9, "you can't quickload during a netgame!\r\n\r\npress a key."},
      {"quickload without a slot", false, true, KEY_F9,
       "you haven't picked a quicksave slot yet!\r\n\r\npress a key."},
  };
  for (const auto& c : cases) {
    // A refusal depends on these two flags alone, and the menu must be closed for the function
    // keys to reach their routines.
    config_netgame = c.netgame;
    usergame = c.user;
    menuactive = false;
    EXPECT_TRUE(Key(c.key)) << c.name;
    EXPECT_EQ(messageToPrint, 1) << c.name;
    EXPECT_EQ(messageString, c.text) << c.name;
    EXPECT_FALSE(messageNeedsInput) << c.name;
    // 'q' is no special answer: a box that needs no input closes at any key.
    EXPECT_TRUE(Key('q')) << c.name;
    EXPECT_EQ(messageToPrint, 0) << c.name;
    EXPECT_FALSE(menuactive) << c.name;
  }
  EXPECT_EQ(savename, "");
  // Save in a game on another screen than the level: nothing.
  config_netgame = false;
  usergame = true;
  gamescreen = GS_DEBRIEFING;
  M_OpenMenu();
  // No message and no page change: Main, opened just before, stays current.
  M_OpenSaveMenu();
  EXPECT_EQ(currentMenu, M_Page(MP_MAIN));
  EXPECT_EQ(messageToPrint, 0);
}

TEST_F(LoadSaveTest, QuickSaveAndLoadRememberTheSlotChosenOnTheSavePage) {
  StartLoadSave();
  // Without a user game F6 only clicks.
  usergame = false;
  EXPECT_TRUE(Key(KEY_F6));
  // The sound's number is looked up at the first click only, so "soundnum" is missing from the
  // later lists. F6 clicks twice even though it does nothing else.
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click", "click"}));
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(quickSaveSlot, -1);

  usergame = true;
  WriteSlot(4, "ALPHA", Pattern(2));
  EXPECT_TRUE(Key(KEY_F6));
  EXPECT_TRUE(menuactive);
  EXPECT_TRUE(menuthumbnailrequest);
  EXPECT_EQ(currentMenu, M_Page(MP_SAVE));
  // -1 means that no slot was ever chosen, -2 that the Save page is open to choose one. The next
  // slot saved there becomes the quick save slot.
  EXPECT_EQ(quickSaveSlot, -2);
  EXPECT_EQ(savegamestrings[4], "ALPHA");
  // With the name kept, typing would continue after "ALPHA" and the description would not be
  // "BETA".
  keepsavegamename = false;
  // '5' highlights slot 4, the first Enter starts the description and the second requests the
  // save.
  EXPECT_TRUE(Keys({'5', KEY_ENTER, 'b', 'e', 't', 'a', KEY_ENTER}));
  EXPECT_TRUE(savebutton);
  EXPECT_EQ(savebuttonslot, 4);
  EXPECT_EQ(savedescription, "BETA");
  EXPECT_EQ(quickSaveSlot, 4);
  EXPECT_FALSE(menuactive);

  // Drops the request just made, so that savebutton below can only come from the quick save. The
  // remembered slot has to survive this, or F6 would open the page again instead of asking.
  G_ResetSave();
  Calls();
  const std::string question = "quicksave over your game named\r\n\r\n'BETA'?\r\n\r\npress y or n.";
  EXPECT_TRUE(Key(KEY_F6));
  EXPECT_EQ(messageString, question);
  EXPECT_TRUE(messageNeedsInput);
  EXPECT_TRUE(Key('n'));
  EXPECT_FALSE(savebutton);
  // One click for F6 and one for the answer; a 'y' adds a third.
  EXPECT_EQ(Calls(), (Strings{"click", "click"}));
  EXPECT_TRUE(Key(KEY_F6));
  EXPECT_TRUE(Key('y'));
  EXPECT_TRUE(savebutton);
  EXPECT_EQ(savebuttonslot, 4);
  EXPECT_EQ(savedescription, "BETA");
  EXPECT_EQ(Calls(), (Strings{"click", "click", "click"}));
  EXPECT_EQ(quickSaveSlot, 4);

  // On another screen F6 asks nothing.
  gamescreen = GS_DEBRIEFING;
  EXPECT_TRUE(Key(KEY_F6));
  EXPECT_EQ(messageToPrint, 0);
  gamescreen = GS_LEVEL;

  EXPECT_TRUE(Key(KEY_F9));
  // The question names "BETA" although the file of slot 4 still says "ALPHA": the text comes from
  // savegamestrings, and no save has been written yet.
  EXPECT_EQ(messageString, "do you want to quickload the game named\r\n\r\n'BETA'?\r\n\r\npress y or n.");
  EXPECT_TRUE(messageNeedsInput);
  EXPECT_TRUE(Key('n'));
  EXPECT_EQ(savename, "");
  EXPECT_TRUE(Key(KEY_F9));
  EXPECT_TRUE(Key('y'));
  EXPECT_EQ(savename, "gamesav4.sav");
  EXPECT_FALSE(menuactive);
}

TEST_F(LoadSaveTest, TheLoadPageShowsSlotsArrowsAndTheChosenSlotsThumbnail) {
  StartLoadSave();
  WriteSlot(0, "ALPHA", Pattern(9, true));
  WriteSlot(3, "GAMMA", Pattern(4));
  menuactive = true;
  M_OpenLoadMenu();
  M_DrawMenus();
  // The backdrop shows through the thumbnail's holes.
  EXPECT_EQ(At4(196, 14), Pattern(9)[0]);
  // The picture is 94 by 72 pixels with its corner at (196, 14), so this is its last pixel. Column
  // 30 of row 20 is the first pixel of the hole, and x 196 + 94 is the first one right of the
  // picture.
  EXPECT_EQ(At4(196 + 93, 14 + 71), Pattern(9)[THUMBNAILSIZE - 1]);
  EXPECT_EQ(At4(196 + 30, 14 + 20), 40);
  EXPECT_EQ(At4(196 + 94, 14), 40);
  EXPECT_EQ(At4(18, 9), 91);   // RightArrow
  EXPECT_EQ(At4(138, 9), 90);  // LeftArrow
  EXPECT_EQ(At4(26, 10), 'A');
  EXPECT_EQ(At4(26, 55), 'G');
  EXPECT_EQ(At4(270, 96), 'L');
  ExpectGolden("menu_load", ScreenBuffers[MENUSCREEN], 320, 200);

  // Another slot under the cursor: its arrows and its (blank) thumbnail.
  itemOn = 1;
  M_DrawMenus();
  // The arrows follow the lines, 15 pixels further down for slot 1. The old place shows 40 again
  // because the backdrop is drawn anew each time.
  EXPECT_EQ(At4(18, 24), 91);
  EXPECT_EQ(At4(18, 9), 40);
  EXPECT_EQ(At4(196, 14), 40);
}

TEST_F(LoadSaveTest, TheSavePageBlinksItsCursorAndShowsTheCurrentThumbnail) {
  StartLoadSave();
  WriteSlot(2, "OLD", Pattern(6));
  menuactive = true;
  M_OpenSaveMenu();
  // Set after the page has opened, and different from slot 2's own picture: the Save page must
  // show pixel 9 of Pattern(8), not 7 of Pattern(6).
  menuthumbnail = Pattern(8);
  itemOn = 2;
  keepsavegamename = false;
  EXPECT_TRUE(Keys({KEY_ENTER, 'a', 'b'}));
  // "AB" is 10 pixels wide, so the cursor stands at 26 + 10 on the line of slot 2, y 10 + 2 * 15.
  // It is shown at tics 0 and 17, gone at 18 and back at 36, while the text before it stays.
  const struct {
    int32_t tic;
    uint8_t cursor;
  } cases[] = {{0, '_'}, {17, '_'}, {18, 40}, {36, '_'}};
  for (const auto& c : cases) {
    gametic = c.tic;
    M_DrawMenus();
    EXPECT_EQ(At4(26 + 10, 10 + 30), c.cursor) << c.tic;
    EXPECT_EQ(At4(26 + 5, 10 + 30), 'B') << c.tic;
  }
  EXPECT_EQ(At4(196, 14), Pattern(8)[0]);
  EXPECT_EQ(At4(270, 96), 'S');
  // No cursor once the entry ends.
  EXPECT_TRUE(Key(KEY_ESCAPE));
  gametic = 0;
  M_DrawMenus();
  EXPECT_EQ(At4(26 + 15, 10 + 30), 40);
}

// The thumbnail from frames of known pixels.
class ThumbnailTest : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    // Both palettes, the view window and the video mode are globals that these tests overwrite, so
    // they are copied here and written back in TearDown.
    std::copy_n(Palette32, 256, savedpalette);
    std::copy_n(ScreenPalette32, 256, savedscreenpalette);
    saved = {viewwidth, viewheight, viewwindowx, viewwindowy};
    savedmode = VideoMode;
  }
  void TearDown() override {
    std::copy_n(savedpalette, 256, Palette32);
    std::copy_n(savedscreenpalette, 256, ScreenPalette32);
    viewwidth = saved[0];
    viewheight = saved[1];
    viewwindowx = saved[2];
    viewwindowy = saved[3];
    VideoMode = savedmode;
    // It pointed into a vector local to the test, which is gone by now.
    ScreenBuffer32 = nullptr;
    TMenuTest::TearDown();
  }
  static void View(int32_t x, int32_t y, int32_t w, int32_t h) {
    viewwindowx = x;
    viewwindowy = y;
    viewwidth = w;
    viewheight = h;
  }
  // Grey entries on screen; the game palette repeats entry 76 in 77, so
  // grey 77 lies as near to 76 as to 78.
  static void SetPalettes() {
    for (int32_t i = 0; i < 256; i++) Palette32[i] = ScreenPalette32[i] = static_cast<uint32_t>(i) * 0x010101;
    Palette32[77] = Palette32[76];
  }
  // The frame pixel of (x, y): its palette index.
  static uint8_t Pixel(int32_t x, int32_t y) { return static_cast<uint8_t>((x * 3 + y * 5) % 256); }

  uint32_t savedpalette[256]{}, savedscreenpalette[256]{};
  std::array<int32_t, 4> saved{};
  uint8_t savedmode = 0;
};

TEST_F(ThumbnailTest, RowsAndColumnsSampleTheViewWindowClampedToTheFrame) {
  // r and c are a thumbnail row and column, row and column the frame pixel expected for them. The
  // sum is the window's origin plus the index scaled by window size over 72 or 94, rounded down:
  // 51 + 71 * 216 / 72 = 264 and 96 + 93 * 448 / 94 = 539. In the last case 390 + 213 and 600 +
  // 443 lie outside the frame and become 399 and 639.
  const struct {
    int32_t screenw, screenh, x, y, w, h;
    int32_t r, row, c, column;
  } cases[] = {
      {640, 400, 0, 0, 0, 0, 71, 394, 93, 633},      // no view size yet: the whole frame
      {640, 400, 0, 0, 640, 400, 0, 0, 0, 0},        //
      {640, 400, 0, 0, 640, 318, 71, 313, 93, 633},  // above the status bar
      {640, 400, 96, 51, 448, 216, 0, 51, 0, 96},    // a shrunk view, stretched
      {640, 400, 96, 51, 448, 216, 71, 264, 93, 539},
      {640, 400, 600, 390, 448, 216, 71, 399, 93, 639},  // clamped
  };
  for (const auto& c : cases) {
    ScreenWidth = c.screenw;
    ScreenHeight = c.screenh;
    View(c.x, c.y, c.w, c.h);
    EXPECT_EQ(MN_ThumbnailSourceRow(c.r), c.row) << c.w << "x" << c.h << " row " << c.r;
    EXPECT_EQ(MN_ThumbnailSourceColumn(c.c), c.column) << c.w << "x" << c.h << " column " << c.c;
  }
}

TEST_F(ThumbnailTest, EachByteIsTheNearestColourAmongOneTo255In8And32BitFrames) {
  StartMenus("", nullptr, 640, 400);
  SetPalettes();
  View(96, 51, 448, 216);
  // The same picture in both depths: palette indices for the 8 bit frame, and the colours those
  // indices have on screen for the 32 bit one. Both must give the same thumbnail.
  std::vector<uint32_t> frame32(640 * 400);
  for (int32_t y = 0; y < 400; y++)
    for (int32_t x = 0; x < 640; x++) {
      ScreenBuffers[0][y * 640 + x] = Pixel(x, y);
      frame32[y * 640 + x] = ScreenPalette32[Pixel(x, y)];
    }
  // Index 0 becomes its nearest other entry, and a repeated colour its
  // lower index.
  const auto expected = [](int32_t r, int32_t c) {
    const uint8_t p = Pixel(MN_ThumbnailSourceColumn(c), MN_ThumbnailSourceRow(r));
    return p == 0 ? uint8_t{1} : p == 77 ? uint8_t{76} : p;
  };
  for (const uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
    VideoMode = mode;
    ScreenBuffer32 = mode == 1 ? frame32.data() : nullptr;
    menuthumbnail.fill(0);
    // Without a request nothing is taken and the old thumbnail stays untouched.
    EXPECT_FALSE(MN_TakeRequestedThumbnail());
    EXPECT_EQ(menuthumbnail, thumbnail_t{});
    menuthumbnailrequest = true;
    // The renderer reaches it through its hook.
    ASSERT_EQ(R_RenderHooks.TakeScreenThumbnail, &MN_TakeRequestedThumbnail);
    EXPECT_TRUE(R_RenderHooks.TakeScreenThumbnail());
    EXPECT_FALSE(menuthumbnailrequest);
    // Mismatches are counted so that one fault does not print thousands of lines. The two "saw"
    // counters prove that the sampled pixels really include index 0 and the repeated colour 77;
    // otherwise the checks on them would pass without testing anything.
    int32_t wrong = 0, zeros = 0, sawzero = 0, sawrepeat = 0;
    for (int32_t r = 0; r < THUMBNAILHEIGHT; r++)
      for (int32_t c = 0; c < THUMBNAILWIDTH; c++) {
        const uint8_t p = Pixel(MN_ThumbnailSourceColumn(c), MN_ThumbnailSourceRow(r));
        sawzero += p == 0;
        sawrepeat += p == 77;
        wrong += menuthumbnail[r * THUMBNAILWIDTH + c] != expected(r, c);
        zeros += menuthumbnail[r * THUMBNAILWIDTH + c] == 0;
      }
    EXPECT_EQ(wrong, 0) << int{mode};
    EXPECT_EQ(zeros, 0) << int{mode};
    EXPECT_GT(sawzero, 0);
    EXPECT_GT(sawrepeat, 0);
  }
}

TEST_F(ThumbnailTest, EverySaveHeaderHoldsTheCurrentThumbnail) {
  savegameheader_t h;
  h.description = "SLOT";
  menuthumbnail.fill(0);
  // The thumbnail follows 23 bytes of description and 16 of version, at offset 39, and ends before
  // 39 + 6768 = 6807. The same header struct is used twice, so the difference comes from
  // menuthumbnail alone.
  EXPECT_EQ(G_SaveGameHeaderBytes(h).substr(39, 6768), std::string(6768, '\0'));
  menuthumbnail = Pattern(11);
  const std::string bytes = G_SaveGameHeaderBytes(h);
  EXPECT_EQ(bytes.substr(39, 6768), std::string(menuthumbnail.begin(), menuthumbnail.end()));
  EXPECT_EQ(bytes.substr(23, 16), "version 205     ");
  EXPECT_EQ(bytes[6807], 0);  // the skill after it
  menuthumbnail.fill(0);
}

}  // namespace
