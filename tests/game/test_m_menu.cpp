// The menus' event taker: what it declines, the function keys of a closed
// menu, navigation through open pages, the mouse and joystick waits, message
// boxes, the pilot name and the menu commands.
#include <gtest/gtest.h>

#include "Base/m_lists.h"
#include "Base/m_random.h"
#include "game/m_loadsave.h"
#include "menu_fixture.h"
#include "patchtexts_fixture.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Starts each test with freshly built menus and an empty call log. The fixture's routines write to
// that log instead of acting, and Calls() hands it over and empties it, so each comparison covers
// what happened since the last one.
class MenuInput : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    StartMenus();
    Calls();
  }
  // Sets the menu state directly. No click is logged, no thumbnail is requested and the page left
  // behind does not store its item, so a test sees only the effects of its own keys.
  static void OpenOn(menupageid_t page, int16_t item = 0) {
    menuactive = true;
    currentMenu = M_Page(page);
    itemOn = item;
  }
  // The key code an event becomes: a message box without an answer hands it
  // to its routine; -1 when the event is declined.
  static int32_t KeyOf(const event_t& ev) {
    probed = -1;
    // The routine captures nothing so that it can be passed as a plain function, which is why the
    // key has to travel through the static probed.
    M_StartMessage("", [](int32_t key) { probed = key; }, false);
    const bool used = M_Responder(ev);
    // A declined event leaves the box open; it is closed by hand so that the next probe starts
    // from the same state.
    messageToPrint = 0;
    menuactive = false;
    return used ? probed : -1;
  }
  static inline int32_t probed = -1;
};

TEST_F(MenuInput, DeclinesTheExitScreenKeyUpsOtherTypesAndAlt) {
  gamescreen = GS_EXITSCREEN;
  EXPECT_FALSE(Key(27));
  EXPECT_FALSE(menuactive);
  gamescreen = GS_LEVEL;
  EXPECT_FALSE(Key(27, ev_keyup));
  // 4 stands here for an event type other than the ones the menus handle.
  EXPECT_FALSE(Key(27, 4));
  EXPECT_FALSE(menuactive);
  // ALT of any type sets or clears the flag and goes on to the game.
  EXPECT_FALSE(Key(184));
  EXPECT_TRUE(menualtheld);
  // A mouse event that merely carries 184 clears the flag, since only a key press with that code
  // sets it. Enter is then an ordinary key again, and a closed menu declines it.
  EXPECT_FALSE(M_Responder(event_t{ev_mouse, 184, 0, 0}));
  EXPECT_FALSE(menualtheld);
  EXPECT_FALSE(Key(13));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuInput, AltEnterCyclesTheWindowModesWhileClosed) {
  Key(184);
  // ALT is pressed once and never released, so the flag holds for all three Enters. The mode goes
  // 0, 1, 2 and back to 0.
  for (const int32_t mode : {1, 2, 0}) {
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(soft_fullscreen, mode);
  }
  EXPECT_EQ(Calls(), (Strings{"fullscreen 1", "fullscreen 2", "fullscreen 0"}));
  // With a page open the same Enter belongs to the page, so the mode keeps its last value.
  OpenOn(MP_MAIN);
  Key(13);
  EXPECT_EQ(soft_fullscreen, 0);
}

TEST_F(MenuInput, ViewSizeKeysStepTheScreenUnlessTheAutomapOrChatHasThem) {
  // The view starts at 11 blocks, so the three keys give 12, 13 and 12. screenSize, the slider's
  // position, runs 4 below the block count.
  const struct {
    int32_t key, blocks;
  } cases[] = {{'+', 12}, {'=', 13}, {'-', 12}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Key(c.key)) << c.key;
    EXPECT_EQ(screenblocks, c.blocks) << c.key;
    EXPECT_EQ(screenSize, c.blocks - 4) << c.key;
    EXPECT_EQ(Calls(), (Strings{"viewsize", "sound tarno/SndPowerUp"})) << c.key;
  }
  automapmode = 1;
  EXPECT_FALSE(Key('+'));
  // Mode 1 keeps the size keys for the automap, mode 2 lets them through; this '-' takes the view
  // from 12 to 11.
  automapmode = 2;
  EXPECT_TRUE(Key('-'));
  Calls();
  config_netgame = true;
  HU_Responder(event_t{ev_keydown, 't', 0, 0});
  ASSERT_TRUE(HU_ChatActive());
  // With the automap off again, the open chat line is the one reason left for declining the keys.
  automapmode = 0;
  EXPECT_FALSE(Key('='));
  EXPECT_FALSE(Key('-'));
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(screenblocks, 11);
}

TEST_F(MenuInput, TheScreenSizeStopsAtItsEndsButTheViewIsAlwaysSet) {
  // 10 is the slider's upper end and goes with 14 blocks. One step up from there, one step down
  // from 0 and a choice that is neither (7) change nothing, yet each of them still sets the view.
  screenSize = 10;
  screenblocks = 14;
  M_ResizeScreen(1);
  screenSize = 0;
  M_ResizeScreen(0);
  M_ResizeScreen(7);
  EXPECT_EQ(screenblocks, 14);
  EXPECT_EQ(Calls(), (Strings{"viewsize", "viewsize", "viewsize"}));
}

TEST_F(MenuInput, FunctionKeysOpenPagesOrRunTheirRoutines) {
  // The calls are listed in order: a key clicks first and runs its routine afterwards. The
  // recording save and load routines open no page, so Main, opened before them, stays. The key
  // with two clicks asks to end a game when none is running: one click for the key, one for the
  // refusal.
  const struct {
    int32_t key;
    bool opens;
    menupageid_t page;
    Strings calls;
  } cases[] = {
      {187, true, MP_HELP1, {"soundnum SndButtonClick", "click"}},
      {188, true, MP_MAIN, {"click", "savemenu"}},
      {189, true, MP_MAIN, {"click", "loadmenu"}},
      {190, true, MP_VOLUME, {"click"}},
      {192, false, MP_MAIN, {"click", "quicksave"}},
      {195, false, MP_MAIN, {"click", "quickload"}},
      {193, false, MP_MAIN, {"click", "click"}},  // no game started by the user
      {216, true, MP_BRIEFING, {"click"}},
  };
  usergame = false;
  for (const auto& c : cases) {
    // The briefing key needs a user game, while the double click of 193 needs there to be none.
    usergame = c.key == 216;
    // A page opened by a function key starts at its first item and not at the stored one, so the
    // expected item is 0 and not 3.
    M_Page(MP_VOLUME)->lastOn = 3;
    EXPECT_TRUE(Key(c.key)) << c.key;
    EXPECT_EQ(menuactive, c.opens) << c.key;
    if (c.opens) EXPECT_EQ(currentMenu, M_Page(c.page)) << c.key;
    if (c.opens) EXPECT_EQ(itemOn, 0) << c.key;
    EXPECT_TRUE(menuthumbnailrequest == c.opens) << c.key;
    EXPECT_EQ(Calls(), c.calls) << c.key;
    menuactive = menuthumbnailrequest = false;
  }
}

TEST_F(MenuInput, TheBriefingPageOpensOnlyInAUserGamesLevel) {
  // Each pair fails one of the two conditions. The key counts as taken all the same, but there is
  // not even a click.
  for (const auto& [user, screen] : {std::pair{false, GS_LEVEL}, std::pair{true, GS_DEBRIEFING}}) {
    usergame = user;
    gamescreen = screen;
    EXPECT_TRUE(Key(216));
    EXPECT_FALSE(menuactive);
  }
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuInput, EscapeEndsTheBriefingOrOpensMain) {
  gamescreen = GS_BRIEFING;
  EXPECT_TRUE(Key(27));
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(Calls(), Strings{"endbriefing"});
  gamescreen = GS_LEVEL;
  // Escape opens Main where it was left, unlike the function keys, which start at item 0.
  M_Page(MP_MAIN)->lastOn = 6;
  EXPECT_TRUE(Key(27));
  EXPECT_TRUE(menuactive);
  EXPECT_EQ(currentMenu, M_Page(MP_MAIN));
  EXPECT_EQ(itemOn, 6);
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click"}));
}

TEST_F(MenuInput, TogglesWriteTheirMessages) {
  // The detail level starts at 1, so the first press goes to 0 and the second comes back. The view
  // is set before the click sounds.
  EXPECT_TRUE(Key(191));
  EXPECT_EQ(detaillevel, 0);
  EXPECT_STREQ(Message(), "Medium detail");
  Key(191);
  EXPECT_STREQ(Message(), "Normal detail");
  EXPECT_EQ(Calls(), (Strings{"viewsize", "soundnum SndButtonClick", "click", "viewsize", "click"}));
  // Cleared first, so that the key itself must set it: the text that messages are off has to
  // appear although they are off.
  hu_messageforced = false;
  EXPECT_TRUE(Key(194));
  EXPECT_EQ(show_messages, 0);
  EXPECT_STREQ(Message(), "Messages OFF");
  EXPECT_TRUE(hu_messageforced);
  Key(194);
  EXPECT_STREQ(Message(), "Messages ON");
}

TEST_F(MenuInput, GammaCyclesThroughItsTextsAndAppliesThePalette) {
  const char* const texts[] = {"Gamma correction level 1", "Gamma correction level 2", "Gamma correction level 3",
                               "Gamma correction level 4", "Gamma correction OFF"};
  for (int32_t i = 0; i < 5; i++) {
    EXPECT_TRUE(Key(215));
    // The text index i belongs to the level after the key: i = 0 is level 1, and i = 4 wraps round
    // to 0, "OFF".
    EXPECT_EQ(usegamma, (i + 1) % 5);
    EXPECT_STREQ(Message(), texts[i]);
    EXPECT_EQ(Calls(), Strings{"palette"});
  }
  // A value the configuration file brought from outside the range.
  for (const int32_t stored : {7, 4, -3}) {
    usegamma = stored;
    Key(215);
    EXPECT_EQ(usegamma, 0) << stored;
    EXPECT_STREQ(Message(), "Gamma correction OFF") << stored;
  }
}

// Many owners, one path: every message box and toggle message shows what a
// patch made of its texts (patch text is read upper-cased).
TEST_F(MenuInput, MessageBoxesAndTogglesShowThePatchedTexts) {
  TPatchTexts texts;
  // A written backslash and n inside a text stands for a line break, while a real line feed ends
  // the assignment. With such a break, or without one as in QUITMSG, the box shows an empty line
  // between the text and its key prompt.
  texts.Patch(
      "QUITMSG = Leave the fight?\nDOSY = (y quits)\nSNEWGAME = No new game now.\\n\n"
      "PRESSKEY = Any key.\nPRESSYN = Y or N.\nNETEND = No end here.\\n\nSENDGAME = Stop flying?\\n\n"
      "LOADNET = No loading now.\\n\nSAVEDEAD = No saving now.\\n\nQLOADNET = No quickload now.\\n\n"
      "QSAVESPOT = Pick a slot first.\\n\nQSPROMPT = Over '%s'?\\n\nQLPROMPT = Back to '%s'?\\n\n"
      "DETAILMED = Some detail\nDETAILNORMAL = All detail\nMSGOFF = Quiet\nMSGON = Talkative\n"
      "GAMMALVL1 = Brighter\nGAMMALVL0 = Plain\n");
  // The quick save questions put this description in place of the %s.
  savegamestrings[3] = "ALPHA";
  const struct Case {
    const char* what;
    void (*act)();
    const char* box;      // the message box's text, or none
    const char* message;  // the console player's message, or none
  } cases[] = {
      {"quit", [] { Key(196); }, "LEAVE THE FIGHT?\r\n\r\n(Y QUITS)", nullptr},
      {"new game", [] { config_netgame = true; M_NewGame(0); }, "NO NEW GAME NOW.\r\n\r\nANY KEY.", nullptr},
      {"end a netgame", [] { config_netgame = true; M_EndGame(0); }, "NO END HERE.\r\n\r\nANY KEY.", nullptr},
      {"end the game", [] { M_EndGame(0); }, "STOP FLYING?\r\n\r\nY OR N.", nullptr},
      {"load", [] { config_netgame = true; M_OpenLoadMenu(); }, "NO LOADING NOW.\r\n\r\nANY KEY.", nullptr},
      {"save", [] { usergame = false; M_OpenSaveMenu(); }, "NO SAVING NOW.\r\n\r\nANY KEY.", nullptr},
      {"quickload", [] { config_netgame = true; M_QuickLoadRequest(); }, "NO QUICKLOAD NOW.\r\n\r\nANY KEY.", nullptr},
      {"no slot", [] { quickSaveSlot = -1; M_QuickLoadRequest(); }, "PICK A SLOT FIRST.\r\n\r\nANY KEY.", nullptr},
      {"quicksave", [] { quickSaveSlot = 3; M_QuickSaveRequest(); }, "OVER 'ALPHA'?\r\n\r\nY OR N.", nullptr},
      {"quickload slot", [] { quickSaveSlot = 3; M_QuickLoadRequest(); }, "BACK TO 'ALPHA'?\r\n\r\nY OR N.", nullptr},
      {"detail", [] { Key(191); }, nullptr, "SOME DETAIL"},
      {"detail again", [] { Key(191); }, nullptr, "ALL DETAIL"},
      {"messages off", [] { Key(194); }, nullptr, "QUIET"},
      {"messages on", [] { Key(194); }, nullptr, "TALKATIVE"},
      {"gamma", [] { Key(215); }, nullptr, "BRIGHTER"},
      {"gamma off", [] { usegamma = 4; Key(215); }, nullptr, "PLAIN"},
  };
  for (const Case& c : cases) {
    // Each case starts with no box, no message, a user game and no net game. quickSaveSlot is not
    // reset here, so the quick save cases set it themselves.
    messageToPrint = 0;
    messageString.clear();
    menuactive = config_netgame = false;
    usergame = true;
    players[consoleplayer].message[0] = 0;
    c.act();
    if (c.box) EXPECT_EQ(messageString, c.box) << c.what;
    if (c.message) EXPECT_STREQ(Message(), c.message) << c.what;
  }
  quickSaveSlot = -1;
  config_netgame = false;
}

// General's sixth line is blank here, as the options pages have theirs.
TEST_F(MenuInput, ArrowsAndPageKeysSkipBlankLinesWithAClickPerStep) {
  menupage_t& general = *M_Page(MP_GENERAL);
  // Six items with the last one blank: down from item 4 passes 5 and wraps to 0, up from 0 passes
  // 5 again and lands on 4. Two steps each time, hence two clicks.
  general.items[5].status = -1;
  OpenOn(MP_GENERAL, 4);
  EXPECT_TRUE(Key(175));
  EXPECT_EQ(itemOn, 0);
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click", "click"}));
  Key(173);
  EXPECT_EQ(itemOn, 4);
  EXPECT_EQ(Calls().size(), 2u);
  general.items[0].status = -1;
  // With item 0 blank as well, the key for the first item lands on 0 and steps on to 1; the key
  // for the last lands on 5 and steps back to 4. The landing and the extra step click once each.
  Key(198);
  EXPECT_EQ(itemOn, 1);
  EXPECT_EQ(Calls().size(), 2u);
  Key(197);
  EXPECT_EQ(itemOn, 4);
  EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(MenuInput, SideArrowsRunSlidersOrChangePageForKeysOnly) {
  // Static because the routine may capture nothing, and therefore emptied first, as it outlives a
  // single run of the test.
  static std::vector<int32_t> choices;
  choices.clear();
  menupage_t& general = *M_Page(MP_GENERAL);
  // Status 2 marks a slider: left runs its routine with 0, right with 1, and Enter counts as a
  // step to the right. The page must not change meanwhile.
  general.items[2] = {2, "", "", [](int32_t c) { choices.push_back(c); }, nullptr, 0};
  OpenOn(MP_GENERAL, 2);
  Key(172);
  Key(174);
  Key(13);
  EXPECT_EQ(choices, (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(currentMenu, &general);
  Calls();
  // On an item without a slider the neighbour page, its own last item back.
  itemOn = 1;
  M_Page(MP_DISPLAY)->lastOn = 3;
  Key(174);
  EXPECT_EQ(currentMenu, M_Page(MP_DISPLAY));
  EXPECT_EQ(itemOn, 3);
  EXPECT_EQ(general.lastOn, 1);
  EXPECT_EQ(Calls(), Strings{"click"});
  // Mouse and joystick motion never change page.
  SetTic(1);
  EXPECT_TRUE(M_Responder(event_t{ev_mouse, 0, -40, 0}));
  EXPECT_TRUE(M_Responder(event_t{ev_joystick, 0, 1, 0}));
  EXPECT_EQ(currentMenu, M_Page(MP_DISPLAY));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MenuInput, TheRingsOfNeighbourPagesCloseOnThemselves) {
  const std::vector<std::vector<menupageid_t>> rings = {
      {MP_GENERAL, MP_DISPLAY, MP_SOUND, MP_GAMEPLAY, MP_COMPATIBILITY, MP_CONTROLS, MP_SYSTEM},
      {MP_DETAIL, MP_AUTOMAP, MP_APPEARANCE, MP_ADVANCED, MP_TRUECOLOUR},
      {MP_KEYBINDINGS1, MP_KEYBINDINGS2, MP_KEYBINDINGS3}};
  for (const auto& ring : rings) {
    // Going right, the index wraps with i % size, so the last step returns to the first page.
    // Going left starts from there, and the first step must reach the ring's last page. The
    // countdown tests i before lowering it because size_t cannot go below 0.
    OpenOn(ring[0]);
    for (size_t i = 1; i <= ring.size(); i++) {
      Key(174);
      EXPECT_EQ(currentMenu, M_Page(ring[i % ring.size()])) << ring[0] << " step " << i;
    }
    for (size_t i = ring.size(); i-- > 0;) {
      Key(172);
      EXPECT_EQ(currentMenu, M_Page(ring[i])) << ring[0];
    }
  }
}

TEST_F(MenuInput, TheTableOfPagesGivesCountsLinksAndPlaces) {
  // In this table -1 stands for a page without a previous one, where backspace has nowhere to go.
  const struct {
    menupageid_t page;
    int32_t items;
    int32_t prev;
    int16_t x, y;
    int32_t lineheight;
    uint32_t flags;
  } cases[] = {{MP_MAIN, 7, -1, 32, 65, 16, 0},          {MP_PILOTNAME, 1, MP_MAIN, 108, 80, 16, 0},
               {MP_SKILL, 4, MP_EPISODE, 32, 65, 16, 0}, {MP_OPTIONS, 7, MP_MAIN, 32, 65, 16, 1},
               {MP_VIDEOMODE, 5, MP_DETAIL, 32, 65, 8, 3}, {MP_ADVANCED, 16, MP_DISPLAY, 32, 65, 8, 3},
               {MP_HELPPICTURES, 1, MP_HELP2, 330, 165, 16, 0}, {MP_KEYBINDINGS2, 14, MP_CONTROLS, 32, 65, 8, 3},
               {MP_BRIEFING, 1, -1, 10, 8, 16, 0},       {MP_SAVE, 10, MP_MAIN, 26, 10, 15, 0}};
  for (const auto& c : cases) {
    const menupage_t& page = *M_Page(c.page);
    EXPECT_EQ(page.numitems(), c.items) << c.page;
    EXPECT_EQ(page.prevmenu, c.prev < 0 ? nullptr : M_Page(static_cast<menupageid_t>(c.prev))) << c.page;
    EXPECT_EQ(page.x, c.x) << c.page;
    EXPECT_EQ(page.y, c.y) << c.page;
    EXPECT_EQ(page.lineheight, c.lineheight) << c.page;
    EXPECT_EQ(page.flags, c.flags) << c.page;
  }
  // The video mode page is a side branch and not part of a ring: it has a way back to the left and
  // nothing to its right.
  EXPECT_EQ(M_Page(MP_VIDEOMODE)->leftmenu, M_Page(MP_DETAIL));
  EXPECT_EQ(M_Page(MP_VIDEOMODE)->rightmenu, nullptr);
  int32_t total = 0;
  // Counts the pages that have items; entries of the table without items do not add to it.
  for (const menupage_t& page : MenuPages) total += page.numitems() > 0;
  EXPECT_EQ(total, 33);
}

TEST_F(MenuInput, EnterRunsTheRoutineByStatusAndKeepsTheItem) {
  static std::vector<int32_t> choices;
  choices.clear();
  const TMenuRoutine record = [](int32_t c) { choices.push_back(c); };
  menupage_t& page = *M_Page(MP_SYSTEM);
  // One item for each way Enter can go: status 0 is not run, status 1 runs with choice 1, a
  // missing routine is skipped, and a slider runs with 1. That leaves two calls out of four.
  page.items[0] = {0, "", "", record, nullptr, 0};
  page.items[1] = {1, "", "", record, nullptr, 0};
  page.items[2] = {1, "", "", nullptr, nullptr, 0};
  page.items[3] = {2, "", "", record, nullptr, 0};
  for (const int16_t item : {0, 1, 2, 3}) {
    OpenOn(MP_SYSTEM, item);
    EXPECT_TRUE(Key(13));
  }
  EXPECT_EQ(choices, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(page.lastOn, 3);
  // Run, then click, only for the two that have routines to run.
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click", "click"}));
}

TEST_F(MenuInput, BackspaceWalksThePreviousPagesAndEscapeCloses) {
  M_Page(MP_EPISODE)->lastOn = 2;
  OpenOn(MP_SKILL, 3);
  // The third backspace is on Main, which has no previous page: the key is taken and the page
  // stays.
  for (const menupageid_t page : {MP_EPISODE, MP_MAIN, MP_MAIN}) {
    EXPECT_TRUE(Key(127));
    EXPECT_EQ(currentMenu, M_Page(page));
  }
  EXPECT_EQ(itemOn, 0);
  // The page left behind keeps its item, whether it is left by backspace or closed by Escape,
  // which does not walk back through the pages.
  EXPECT_EQ(M_Page(MP_SKILL)->lastOn, 3);
  OpenOn(MP_LIGHTMAP, 5);
  EXPECT_TRUE(Key(27));
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(M_Page(MP_LIGHTMAP)->lastOn, 5);
}

TEST_F(MenuInput, ShortcutsFindTheNextItemAndFunctionKeysPassThrough) {
  OpenOn(MP_MAIN);
  // The search starts after the current item and wraps: from 0 to 1, from 1 to 4, and from 4 round
  // to 1 again. Two items can therefore share a letter.
  for (const int16_t item : {1, 4, 1}) {
    EXPECT_TRUE(Key('o'));
    EXPECT_EQ(itemOn, item);
  }
  EXPECT_TRUE(Key('q'));
  EXPECT_EQ(itemOn, 6);
  Calls();
  // 'x' matches no item, and the others are function keys that act only while the menu is closed.
  // They are declined here, so detail and gamma keep their values.
  for (const int32_t key : {int32_t{'x'}, 187, 191, 215, 216}) EXPECT_FALSE(Key(key)) << key;
  EXPECT_EQ(detaillevel, 1);
  EXPECT_EQ(usegamma, 0);
  EXPECT_TRUE(menuactive);
  EXPECT_TRUE(Calls().empty());
  // The briefing page is the exception: the key that opens it also closes it.
  OpenOn(MP_BRIEFING);
  EXPECT_TRUE(Key(216));
  EXPECT_FALSE(menuactive);
}

TEST_F(MenuInput, MainItemsLeadToTheirPagesAndRoutines) {
  const struct {
    int16_t item;
    menupageid_t page;
    const char* call;
  } cases[] = {{1, MP_OPTIONS, nullptr}, {2, MP_MAIN, "loadmenu"}, {3, MP_MAIN, "savemenu"},
               {4, MP_HELP1, nullptr},   {5, MP_TOPTEN, nullptr},   {6, MP_MAIN, nullptr}};
  // Uses up the one-time lookup of the sound's number, so that the lists below hold nothing but
  // the routine's call and the click after it.
  M_PlayClickSound();
  Calls();
  for (const auto& c : cases) {
    OpenOn(MP_MAIN, c.item);
    EXPECT_TRUE(Key(13));
    EXPECT_EQ(currentMenu, M_Page(c.page)) << c.item;
    EXPECT_EQ(Calls(), (c.call ? Strings{c.call, "click"} : Strings{"click"})) << c.item;
    EXPECT_EQ(messageToPrint, c.item == 6) << c.item;
    messageToPrint = 0;
  }
  EXPECT_EQ(M_Page(MP_MAIN)->lastOn, 6);
}

TEST_F(MenuInput, TheSkillPageOpensOnTheSecondSkillThenOnTheLastChosen) {
  OpenOn(MP_MAIN);
  M_SetCurrentMenu(M_Page(MP_EPISODE));
  // '3' highlights the third episode. Skill then opens on item 1, and two steps down reach item 3.
  // The skill is requested as the item's index, 3, while the episode is counted from 1: item 2
  // gives episode 3.
  Key('3');
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_SKILL));
  EXPECT_EQ(itemOn, 1);
  Keys({175, 175, 13});
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(gamerequest, ga_newgame);
  EXPECT_EQ(requestedskill, 3);
  EXPECT_EQ(requestedepisode, 3);
  EXPECT_EQ(requestedmap, 1);
  // Takes back the request and goes through the episode page a second time; now Skill must open on
  // the item chosen before.
  gamerequest = ga_nothing;
  OpenOn(MP_EPISODE);
  Key(13);
  EXPECT_EQ(itemOn, 3);
}

TEST_F(MenuInput, JoystickGivesKeysAfterItsWait) {
  // An event counts only when the tic is above the end of the wait. Up and down wait 5 tics: after
  // tic 1 the next key comes at 7, not at 6. Left and right wait 2: after 13, tic 15 is too early
  // and 16 is not. Buttons wait 5 and win over a direction held at the same time, and with both
  // pressed (3) the second gives 127.
  const struct {
    int32_t tic;
    event_t ev;
    int32_t key;
  } steps[] = {
      {0, {ev_joystick, 0, 0, -1}, -1},  // not above the start wait
      {1, {ev_joystick, 0, 0, -1}, 173},  {5, {ev_joystick, 0, 0, 1}, -1},   {6, {ev_joystick, 0, 0, 1}, -1},
      {7, {ev_joystick, 0, 0, 1}, 175},   {13, {ev_joystick, 0, -1, 0}, 172}, {15, {ev_joystick, 0, 1, 0}, -1},
      {16, {ev_joystick, 0, 1, 0}, 174},  {19, {ev_joystick, 1, 1, -1}, 13},  {24, {ev_joystick, 3, 0, 0}, -1},
      {25, {ev_joystick, 3, -1, 1}, 127}, {31, {ev_joystick, 0, 0, 0}, -1},
  };
  for (const auto& s : steps) {
    SetTic(s.tic);
    // The table is worthless unless the clock the menus read shows exactly this tic.
    ASSERT_EQ(I_GetTics(), s.tic);
    EXPECT_EQ(KeyOf(s.ev), s.key) << "tic " << s.tic;
  }
}

TEST_F(MenuInput, MouseMotionAddsUpAgainstAMovingReference) {
  // A key comes once the sum passes the reference by more than 30. -20 and -11 make -31, which
  // passes -30 and moves the reference there. The next key needs less than -60: the -25 of tic 8
  // is not enough, the -6 of tic 9 is. Sideways, 31 moves the reference to 30, and -62 from there
  // falls below 30 - 30 = 0. Motions wait 5 tics, buttons 15: after 33, tic 48 is too early and 49
  // is not.
  const struct {
    int32_t tic;
    event_t ev;
    int32_t key;
  } steps[] = {
      {1, {ev_mouse, 0, 0, -20}, -1},   {2, {ev_mouse, 0, 0, -11}, 175},
      {6, {ev_mouse, 0, 0, -40}, -1},   // within the wait: not added up
      {8, {ev_mouse, 0, 0, -25}, -1},   // the reference is -30 now
      {9, {ev_mouse, 0, 0, -6}, 175},   {15, {ev_mouse, 0, 0, 100}, 173}, {21, {ev_mouse, 0, 31, 0}, 174},
      {27, {ev_mouse, 0, -62, 0}, 172}, {33, {ev_mouse, 1, 0, 0}, 13},    {48, {ev_mouse, 2, 0, 0}, -1},
      {49, {ev_mouse, 2, 0, 0}, 127},
  };
  for (const auto& s : steps) {
    SetTic(s.tic);
    EXPECT_EQ(KeyOf(s.ev), s.key) << "tic " << s.tic;
  }
}

TEST_F(MenuInput, AMessageNeedingAnAnswerPassesOtherKeysToTheGame) {
  static std::vector<int32_t> answers;
  for (const int32_t answer : {int32_t{' '}, int32_t{'n'}, int32_t{'y'}, 27}) {
    answers.clear();
    OpenOn(MP_OPTIONS, 2);
    M_StartMessage("question", [](int32_t key) { answers.push_back(key); }, true);
    // None of these is an answer, not even the capital 'Y', as the comparison is with the
    // lower-case letter. They are declined and the box stays.
    for (const int32_t key : {int32_t{'a'}, 13, 187, int32_t{'Y'}}) EXPECT_FALSE(Key(key)) << key;
    EXPECT_EQ(messageToPrint, 1);
    Calls();
    EXPECT_TRUE(Key(answer));
    EXPECT_EQ(answers, std::vector<int32_t>{answer});
    EXPECT_EQ(messageToPrint, 0);
    // An answer closes the menu as well, although the options page was open when the question
    // came.
    EXPECT_FALSE(menuactive) << answer;
    EXPECT_EQ(Calls().back(), "click");
  }
  // A box without a routine simply closes at the first key.
  M_StartMessage("note", nullptr, false);
  EXPECT_TRUE(Key('a'));
  EXPECT_FALSE(menuactive);
  EXPECT_EQ(messageToPrint, 0);
}

TEST_F(MenuInput, QuitAsksThenPlaysTheSoundWaitsAndEnds) {
  EXPECT_TRUE(Key(196));
  EXPECT_EQ(messageString, "are you sure you want to\r\nquit this great game?\r\n\r\n(press y to quit)");
  EXPECT_TRUE(messageNeedsInput);
  EXPECT_TRUE(menuthumbnailrequest);
  Calls();
  Key('n');
  EXPECT_EQ(Calls(), Strings{"click"});
  Key(196);
  Calls();
  Key('y');
  // The recorded end of the program returns, which is why the click of the answered box still
  // follows it.
  EXPECT_EQ(Calls(), (Strings{"sound tarno/SndTelePort", "sleep 1000", "endscreen", "click"}));
  C_ExecuteCmd("quit");
  C_ExecuteCmd("exit");
  // Two commands leave six entries, which fits the sound, the wait and the end screen twice: no
  // question comes first and no click follows.
  EXPECT_EQ(Calls().size(), 6u);
}

TEST_F(MenuInput, NewGameRefusesInANetworkGameUnlessADemoPlays) {
  config_netgame = true;
  OpenOn(MP_MAIN);
  Key(13);
  EXPECT_EQ(messageString, "you can't start a new game\r\nwhile in a network game.\r\n\r\npress a key.");
  EXPECT_FALSE(messageNeedsInput);
  EXPECT_TRUE(Key(' '));
  EXPECT_EQ(pilotnameentry, 0);
  // A demo may have been recorded in a net game, so the flag alone must not refuse; the way to the
  // pilot name is open again.
  demoplayback = true;
  OpenOn(MP_MAIN);
  Key(13);
  EXPECT_EQ(messageToPrint, 0);
  EXPECT_EQ(pilotnameentry, 1);
  EXPECT_EQ(currentMenu, M_Page(MP_PILOTNAME));
}

TEST_F(MenuInput, ThePilotNameIsTypedUpperCasedAndKeptOrRestored) {
  OpenOn(MP_MAIN);
  Key(13);
  ASSERT_EQ(pilotnameentry, 1);
  // The name starts as "ACE". Backspace leaves "AC", then B, Z and '!' are added, while the blank,
  // '{' and the arrow key are ignored.
  Keys({127, 'b', ' ', '{', 'z', '!', 173});
  EXPECT_EQ(config_pilotname, "ACBZ!");
  EXPECT_EQ(pilotname, "ACBZ!");
  // The name stops at 15 characters: the 5 already there and 10 of the 20 typed.
  for (int32_t i = 0; i < 20; i++) Key('x');
  EXPECT_EQ(config_pilotname, "ACBZ!XXXXXXXXXX");
  // Escape restores the old name but still goes on to the episode page. The player's own name is
  // left alone, as only Enter copies it there.
  Key(27);
  EXPECT_EQ(pilotnameentry, 0);
  EXPECT_EQ(config_pilotname, "ACE");
  EXPECT_EQ(pilotname, "ACE");
  EXPECT_EQ(currentMenu, M_Page(MP_EPISODE));
  EXPECT_STREQ(players[consoleplayer].playername, "");

  OpenOn(MP_MAIN);
  // The first 13 opens the entry. The fourth backspace finds the three-letter name already empty
  // and must do no harm.
  Keys({13, 127, 127, 127, 127, 'j', 'o', 13});
  EXPECT_EQ(config_pilotname, "JO");
  EXPECT_STREQ(players[consoleplayer].playername, "JO");
  EXPECT_EQ(currentMenu, M_Page(MP_EPISODE));
}

TEST_F(MenuInput, EndGameAsksOnlyInAUserGameOutsideANetworkGame) {
  static std::vector<std::string> closed;
  closed.clear();
  // Replaces the console's own command by one that records its argument, so the test can tell when
  // the console is asked to close.
  C_AddCmd("closeconsole", [](const std::string& a, const std::string&) { closed.push_back(a); });
  usergame = false;
  C_ExecuteCmd("endgame");
  EXPECT_EQ(messageToPrint, 0);
  // One click, where the function key gives two: the command skips the click of the key.
  EXPECT_EQ(Calls(), (Strings{"soundnum SndButtonClick", "click"}));
  usergame = config_netgame = true;
  Key(193);
  EXPECT_EQ(messageString, "you can't end a netgame!\r\n\r\npress a key.");
  // 'y' merely closes this box, which is a note and not a question, so nothing is ended.
  Key('y');
  EXPECT_TRUE(closed.empty());
  config_netgame = false;
  OpenOn(MP_GENERAL, 3);
  M_EndGame();
  EXPECT_EQ(messageString, "are you sure you want to end the game?\r\n\r\npress y or n.");
  EXPECT_EQ(closed, Strings{"1"});
  Calls();
  Key('y');
  // The game is left for the title loop first, and the click of the answered box follows.
  EXPECT_EQ(Calls(), (Strings{"titleloop", "click"}));
  EXPECT_EQ(M_Page(MP_GENERAL)->lastOn, 3);
  EXPECT_FALSE(menuactive);
}

TEST_F(MenuInput, BoolItemsRunTheirCommandWithTheOtherValue) {
  static std::vector<std::string> values;
  values.clear();
  C_AddCmd("testoption", [](const std::string& a, const std::string&) { values.push_back(a); });
  bool option = false;
  menupage_t& page = *M_Page(MP_GAMEPLAY);
  // M_BoolCmd reads the option and hands its opposite to the named command, as "YES" or "NO". It
  // does not change the option itself; here the command merely records, so the test flips the
  // option by hand.
  page.items[1] = {1, "!Option", "testoption", M_BoolCmd, &option, 0};
  page.items[2] = {1, "!Empty", "", M_BoolCmd, &option, 0};
  OpenOn(MP_GAMEPLAY, 1);
  Key(13);
  option = true;
  Key(13);
  EXPECT_EQ(values, (Strings{"YES", "NO"}));
  itemOn = 2;
  try {
    Key(13);
    // Reached only if no exception was thrown; without this line a silently ignored empty command
    // would pass.
    ADD_FAILURE() << "no fatal error";
  } catch (const TFatalError& e) {
    EXPECT_NE(std::string(e.what()).find("M_BoolCmd(): Unknown option"), std::string::npos) << e.what();
  }
}

TEST_F(MenuInput, MenuCommandsOpenTheirPagesWithoutChecks) {
  static int32_t closes = 0;
  closes = 0;
  C_AddCmd("closeconsole", [](const std::string&, const std::string&) { closes++; });
  // No game is running, yet "menu_save" still opens its page: the commands skip the checks that
  // the function keys make. "menu_new" likewise goes straight to the skills, past the pilot name
  // and the episodes.
  usergame = false;
  const struct {
    const char* name;
    menupageid_t page;
  } cases[] = {{"menu_main", MP_MAIN},
               {"menu_new", MP_SKILL},
               {"menu_options", MP_OPTIONS},
               {"menu_generaloptions", MP_GENERAL},
               {"menu_display", MP_DISPLAY},
               {"menu_displaydetailoptions", MP_DETAIL},
               {"menu_displayappearence", MP_APPEARANCE},
               {"menu_optionsdisplayadvanced", MP_ADVANCED},
               {"menu_display32bit", MP_TRUECOLOUR},
               {"menu_soundoptions", MP_SOUND},
               {"menu_soundvol", MP_VOLUME},
               {"menu_compatibility", MP_COMPATIBILITY},
               {"menu_controls", MP_CONTROLS},
               {"menu_systemoptions", MP_SYSTEM},
               {"menu_loadgame", MP_LOAD},
               {"menu_save", MP_SAVE}};
  for (const auto& c : cases) {
    menuactive = menuthumbnailrequest = false;
    // Unlike the function keys, a command opens its page at the stored item. It also asks for no
    // thumbnail.
    M_Page(c.page)->lastOn = 1;
    EXPECT_TRUE(C_ExecuteCmd(c.name)) << c.name;
    EXPECT_TRUE(menuactive) << c.name;
    EXPECT_FALSE(menuthumbnailrequest) << c.name;
    EXPECT_EQ(currentMenu, M_Page(c.page)) << c.name;
    EXPECT_EQ(itemOn, 1) << c.name;
  }
  EXPECT_EQ(closes, 16);
  for (const char* name : {"halt", "set", "get", "typeof", "defaults", "setdefault", "menu_optionsgeneral"})
    EXPECT_TRUE(C_CmdExists(name)) << name;
}

TEST_F(MenuInput, HelpPagesChainToMainWithoutPictures) {
  OpenOn(MP_MAIN, 4);
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_HELP1));
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_HELP2));
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_MAIN));
}

// Needs its own fixture, because the pictures must be in the WAD before the menus start, and
// MenuInput has already started them by the time a test body runs.
class MenuHelpPictures : public TMenuTest {};

TEST_F(MenuHelpPictures, EnterWalksThePicturesAndBackspaceStepsBack) {
  StartMenus("", [](TWadWriter& w) {
    // HELP03 is left out on purpose: a gap in the numbering does not end the list, so three
    // pictures are counted.
    for (const char* name : {"HELP01", "HELP02", "HELP04"}) AddLump(w, name, PlainPatch(320, 200, 5));
  });
  ASSERT_EQ(helppictures->Count(), 3);
  menuactive = true;
  currentMenu = M_Page(MP_HELP2);
  itemOn = 0;
  Key(13);
  EXPECT_EQ(currentMenu, M_Page(MP_HELPPICTURES));
  Keys({13, 13});
  EXPECT_EQ(helppictureindex, 2);
  // Two steps go back to the first picture and the third leaves for the second help page. Of the
  // three Enters that follow, the first only opens the picture page, so the index ends at 2 again.
  Keys({127, 127, 127});
  EXPECT_EQ(helppictureindex, 0);
  EXPECT_EQ(currentMenu, M_Page(MP_HELP2));
  Keys({13, 13, 13});
  EXPECT_EQ(helppictureindex, 2);
  // Each step picks the quote from the menus' random numbers and the tic.
  M_ResetRandom();
  // Draws the number the key is going to draw, then resets the generator so that the key gets the
  // same one. Any other draw in between would shift the sequence and break the expected quote.
  const int32_t random = M_MiscRandom();
  M_ResetRandom();
  gametic = 140;
  Key(13);
  EXPECT_EQ(menuquote, (random + 140) % NUMHELPQUOTES);
  EXPECT_EQ(currentMenu, M_Page(MP_MAIN));
  EXPECT_EQ(helppictureindex, 0);
}

}  // namespace
