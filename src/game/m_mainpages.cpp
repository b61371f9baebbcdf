/*
 * Gives the main, pilot name, episode, skill, help, briefing and top ten pages their items and
 * draw routines, and holds most of the routines those items run. M_FillMainPages stores them in
 * the page table; after that the menu code calls them, passing an item's index as the choice. A
 * new game passes from M_NewGame through the pilot name page to M_OpenEpisodeMenu, then
 * ChooseEpisode and ChooseSkill, which requests the game. The draw routines read itemOn to show
 * the cursor, so the order of items on a page and the order of its pictures must agree. Questions
 * hand a callback to M_StartMessage, which later receives the key pressed.
 */
#include "game/m_mainpages.h"

#include <string>

#include "Base/c_cmds.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_lists.h"
#include "Base/m_random.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "game/d_net.h"
#include "game/g_game.h"
#include "game/g_texts.h"
#include "game/m_draw.h"
#include "game/m_keybindings.h"
#include "game/m_pages.h"
#include "game/m_topten.h"
#include "game/mn_text.h"
#include "resources/v_pages.h"
#include "resources/v_patch.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "world/g_flowstate.h"

// Counts from 0; ChooseSkill adds 1 when it requests the game.
int32_t menuepisode = 0;
// HelpPictureNext sets it to a new index into HelpQuotes at each step; until then the first quote
// stands.
int32_t menuquote = 0;

// One-liners for the fourteenth help picture.
const char* const HelpQuotes[NUMHELPQUOTES] = {
    "A PILOT NEVER READS THE BRIEFING.", "A PILOT ALWAYS LANDS UPSIDE DOWN.",
    "A PILOT HAS SEEN WORSE.", "A PILOT IS OUT OF WARRANTY.",
    "A PILOT BEEPS WHEN NERVOUS.", "A PILOT WORKS BEST ON MONDAYS.",
    "A PILOT KNOWS WHERE THE EXIT IS.", "THE REACTOR NEVER READS THE BRIEFING.",
    "THE REACTOR ALWAYS LANDS UPSIDE DOWN.", "THE REACTOR HAS SEEN WORSE.",
    "THE REACTOR IS OUT OF WARRANTY.", "THE REACTOR BEEPS WHEN NERVOUS.",
    "THE REACTOR WORKS BEST ON MONDAYS.", "THE REACTOR KNOWS WHERE THE EXIT IS.",
    "YOUR WINGMAN NEVER READS THE BRIEFING.", "YOUR WINGMAN ALWAYS LANDS UPSIDE DOWN.",
    "YOUR WINGMAN HAS SEEN WORSE.", "YOUR WINGMAN IS OUT OF WARRANTY.",
    "YOUR WINGMAN BEEPS WHEN NERVOUS.", "YOUR WINGMAN WORKS BEST ON MONDAYS.",
    "YOUR WINGMAN KNOWS WHERE THE EXIT IS.", "THE AUTOPILOT NEVER READS THE BRIEFING.",
    "THE AUTOPILOT ALWAYS LANDS UPSIDE DOWN.", "THE AUTOPILOT HAS SEEN WORSE.",
    "THE AUTOPILOT IS OUT OF WARRANTY.", "THE AUTOPILOT BEEPS WHEN NERVOUS.",
    "THE AUTOPILOT WORKS BEST ON MONDAYS.", "THE AUTOPILOT KNOWS WHERE THE EXIT IS.",
    "A PLASMA BOMB NEVER READS THE BRIEFING.", "A PLASMA BOMB ALWAYS LANDS UPSIDE DOWN.",
    "A PLASMA BOMB HAS SEEN WORSE.", "A PLASMA BOMB IS OUT OF WARRANTY.",
    "A PLASMA BOMB BEEPS WHEN NERVOUS.", "A PLASMA BOMB WORKS BEST ON MONDAYS.",
    "A PLASMA BOMB KNOWS WHERE THE EXIT IS.", "THE AFTERBURNER NEVER READS THE BRIEFING.",
    "THE AFTERBURNER ALWAYS LANDS UPSIDE DOWN.", "THE AFTERBURNER HAS SEEN WORSE.",
    "THE AFTERBURNER IS OUT OF WARRANTY.", "THE AFTERBURNER BEEPS WHEN NERVOUS.",
    "THE AFTERBURNER WORKS BEST ON MONDAYS.", "THE AFTERBURNER KNOWS WHERE THE EXIT IS.",
    "THE RADAR NEVER READS THE BRIEFING.", "THE RADAR ALWAYS LANDS UPSIDE DOWN.",
    "THE RADAR HAS SEEN WORSE.", "THE RADAR IS OUT OF WARRANTY.",
    "THE RADAR BEEPS WHEN NERVOUS.", "THE RADAR WORKS BEST ON MONDAYS.",
    "THE RADAR KNOWS WHERE THE EXIT IS.", "A SPARE SHIELD NEVER READS THE BRIEFING.",
    "A SPARE SHIELD ALWAYS LANDS UPSIDE DOWN.", "A SPARE SHIELD HAS SEEN WORSE.",
    "A SPARE SHIELD IS OUT OF WARRANTY.", "A SPARE SHIELD BEEPS WHEN NERVOUS.",
    "A SPARE SHIELD WORKS BEST ON MONDAYS.", "A SPARE SHIELD KNOWS WHERE THE EXIT IS.",
    "THE HANGAR CAT NEVER READS THE BRIEFING.", "THE HANGAR CAT ALWAYS LANDS UPSIDE DOWN.",
    "THE HANGAR CAT HAS SEEN WORSE.", "THE HANGAR CAT IS OUT OF WARRANTY.",
    "THE HANGAR CAT BEEPS WHEN NERVOUS.", "THE HANGAR CAT WORKS BEST ON MONDAYS.",
    "THE HANGAR CAT KNOWS WHERE THE EXIT IS.", "MISSION CONTROL NEVER READS THE BRIEFING.",
    "MISSION CONTROL ALWAYS LANDS UPSIDE DOWN.", "MISSION CONTROL HAS SEEN WORSE.",
    "MISSION CONTROL IS OUT OF WARRANTY.", "MISSION CONTROL BEEPS WHEN NERVOUS.",
    "MISSION CONTROL WORKS BEST ON MONDAYS.", "MISSION CONTROL KNOWS WHERE THE EXIT IS.",
    "THE COFFEE MACHINE NEVER READS THE BRIEFING.", "THE COFFEE MACHINE ALWAYS LANDS UPSIDE DOWN.",
    "THE COFFEE MACHINE HAS SEEN WORSE.", "THE COFFEE MACHINE IS OUT OF WARRANTY.",
    "THE COFFEE MACHINE BEEPS WHEN NERVOUS.", "THE COFFEE MACHINE WORKS BEST ON MONDAYS.",
    "THE COFFEE MACHINE KNOWS WHERE THE EXIT IS.", "A LOOSE BOLT NEVER READS THE BRIEFING.",
    "A LOOSE BOLT ALWAYS LANDS UPSIDE DOWN.", "A LOOSE BOLT HAS SEEN WORSE.",
    "A LOOSE BOLT IS OUT OF WARRANTY.", "A LOOSE BOLT BEEPS WHEN NERVOUS.",
    "A LOOSE BOLT WORKS BEST ON MONDAYS.", "A LOOSE BOLT KNOWS WHERE THE EXIT IS.",
    "THE FUEL GAUGE NEVER READS THE BRIEFING.", "THE FUEL GAUGE ALWAYS LANDS UPSIDE DOWN.",
    "THE FUEL GAUGE HAS SEEN WORSE.", "THE FUEL GAUGE IS OUT OF WARRANTY.",
    "THE FUEL GAUGE BEEPS WHEN NERVOUS.", "THE FUEL GAUGE WORKS BEST ON MONDAYS.",
    "THE FUEL GAUGE KNOWS WHERE THE EXIT IS.", "THE ESCAPE POD NEVER READS THE BRIEFING.",
    "THE ESCAPE POD ALWAYS LANDS UPSIDE DOWN.", "THE ESCAPE POD HAS SEEN WORSE.",
    "THE ESCAPE POD IS OUT OF WARRANTY.", "THE ESCAPE POD BEEPS WHEN NERVOUS.",
    "THE ESCAPE POD WORKS BEST ON MONDAYS.", "THE ESCAPE POD KNOWS WHERE THE EXIT IS.",
    "THE TARGETING COMPUTER NEVER READS THE BRIEFING.", "THE TARGETING COMPUTER ALWAYS LANDS UPSIDE DOWN.",
    "THE TARGETING COMPUTER HAS SEEN WORSE.", "THE TARGETING COMPUTER IS OUT OF WARRANTY.",
    "THE TARGETING COMPUTER BEEPS WHEN NERVOUS.", "THE TARGETING COMPUTER WORKS BEST ON MONDAYS.",
    "THE TARGETING COMPUTER KNOWS WHERE THE EXIT IS.", "THE CHIEF MECHANIC NEVER READS THE BRIEFING.",
    "THE CHIEF MECHANIC ALWAYS LANDS UPSIDE DOWN.", "THE CHIEF MECHANIC HAS SEEN WORSE.",
    "THE CHIEF MECHANIC IS OUT OF WARRANTY.", "THE CHIEF MECHANIC BEEPS WHEN NERVOUS.",
    "THE CHIEF MECHANIC WORKS BEST ON MONDAYS.", "THE CHIEF MECHANIC KNOWS WHERE THE EXIT IS.",
    "A ROOKIE NEVER READS THE BRIEFING.", "A ROOKIE ALWAYS LANDS UPSIDE DOWN.",
    "A ROOKIE HAS SEEN WORSE.", "A ROOKIE IS OUT OF WARRANTY.",
    "A ROOKIE BEEPS WHEN NERVOUS.", "A ROOKIE WORKS BEST ON MONDAYS.",
    "A ROOKIE KNOWS WHERE THE EXIT IS.", "THE FLIGHT MANUAL NEVER READS THE BRIEFING.",
    "THE FLIGHT MANUAL ALWAYS LANDS UPSIDE DOWN.", "THE FLIGHT MANUAL HAS SEEN WORSE.",
    "THE FLIGHT MANUAL IS OUT OF WARRANTY.", "THE FLIGHT MANUAL BEEPS WHEN NERVOUS.",
    "THE FLIGHT MANUAL WORKS BEST ON MONDAYS.", "THE FLIGHT MANUAL KNOWS WHERE THE EXIT IS.",
    "THE LANDING GEAR NEVER READS THE BRIEFING.", "THE LANDING GEAR ALWAYS LANDS UPSIDE DOWN.",
    "THE LANDING GEAR HAS SEEN WORSE.", "THE LANDING GEAR IS OUT OF WARRANTY.",
    "THE LANDING GEAR BEEPS WHEN NERVOUS.", "THE LANDING GEAR WORKS BEST ON MONDAYS.",
    "THE LANDING GEAR KNOWS WHERE THE EXIT IS.", "THE STARMAP NEVER READS THE BRIEFING.",
    "THE STARMAP ALWAYS LANDS UPSIDE DOWN.", "THE STARMAP HAS SEEN WORSE.",
    "THE STARMAP IS OUT OF WARRANTY.", "THE STARMAP BEEPS WHEN NERVOUS.",
    "THE STARMAP WORKS BEST ON MONDAYS.", "THE STARMAP KNOWS WHERE THE EXIT IS.",
    "THE CARGO BAY NEVER READS THE BRIEFING.", "THE CARGO BAY ALWAYS LANDS UPSIDE DOWN.",
    "THE CARGO BAY HAS SEEN WORSE.", "THE CARGO BAY IS OUT OF WARRANTY.",
    "THE CARGO BAY BEEPS WHEN NERVOUS.", "THE CARGO BAY WORKS BEST ON MONDAYS.",
    "THE CARGO BAY KNOWS WHERE THE EXIT IS.",
};

namespace {

// Lower case only: the message box lets through 'y' but not 'Y' when it needs an answer.
constexpr int32_t KEY_Y = 'y';

// The parts of a menu item that differ between these pages; FillItems supplies the others.
struct TPageItem {
  const char* name;
  char shortcut;
  TMenuRoutine routine;
};

// Clears the page first, so filling it a second time does not double its items. The status is 1
// for each one: the cursor can stand on it, and Enter passes its index to the routine instead of
// the fixed 1 of a slider.
void FillItems(menupageid_t page, std::initializer_list<TPageItem> items) {
  std::vector<menuitem_t>& target = M_Page(page)->items;
  target.clear();
  for (const TPageItem& item : items) target.push_back({1, item.name, "", item.routine, nullptr, item.shortcut});
}

void DrawPicture(int32_t x, int32_t y, const char* name) { V_DrawPatchName(x, y, MENUSCREEN, name, false); }

void DrawMain() {
  // The logo is held as static while its size is read and it is drawn, so that the zone can not
  // purge it in between. The change to ZONE_CACHE afterwards lets the memory be reclaimed.
  const void* logo = W_CacheLumpName("M_TARNO", ZONE_STATIC);
  int32_t width = 0, height = 0;
  V_PatchSize(logo, width, height);
  // Centres the logo on the 320 wide screen: a width of 200 puts it at x = 60.
  V_DrawPatch((320 - width) / 2, 6, MENUSCREEN, logo, false);
  Z_ChangeTag(const_cast<void*>(logo), ZONE_CACHE);
  const std::vector<menuitem_t>& items = M_Page(MP_MAIN)->items;
  // Rows are 14 apart from y = 65, so the seventh item, Quit, stands at 149.
  for (int32_t i = 0; i < static_cast<int32_t>(items.size()); i++)
    (i == itemOn ? MN_DrawSelectedItemBigText : MN_DrawItemBigText)(65 + 14 * i, items[i].name, MENUSCREEN);
}

void DrawPilotName() {
  DrawPicture(0, 0, "SelectEpisode");
  DrawPicture(108, 80, "PlayerNameBox");
  MN_DrawText(120, 102, config_pilotname, MENUSCREEN);
  // The cursor blinks by game tics: it shows during tics 0 to 17, is hidden from 18 to 35 and
  // shows again from 36. It follows the drawn width of the name and is left out once the name has
  // 16 characters.
  if (pilotnameentry && config_pilotname.size() < 16 && (gametic / 18) % 2 == 0)
    MN_DrawText(120 + MN_TextWidth(config_pilotname), 102, "_", MENUSCREEN);
}

// The picture of one item and the place where it covers the background.
struct TButton {
  const char* name;
  int32_t x, y;
};

// Draws just the button under the cursor over the background. itemOn indexes the array without a
// range check, so the array needs one entry for each item of the page, in the same order.
void DrawButton(const char* background, const TButton* buttons) {
  DrawPicture(0, 0, background);
  DrawPicture(buttons[itemOn].x, buttons[itemOn].y, buttons[itemOn].name);
}

void DrawEpisode() {
  // One entry for each of the three episode items in M_FillMainPages; an added item needs an entry
  // here too.
  static constexpr TButton buttons[] = {
      {"EpisodeButton1", 36, 22}, {"EpisodeButton2", 36, 81}, {"EpisodeButton3", 37, 142}};
  DrawButton("SelectEpisode", buttons);
}

void DrawSkill() {
  // Four entries in the order of the four skill items.
  static constexpr TButton buttons[] = {
      {"SkillButton1", 51, 16}, {"SkillButton2", 50, 62}, {"SkillButton3", 52, 106}, {"SkillButton4", 52, 150}};
  DrawButton("SelectSkill", buttons);
}

// The common start of the two text help pages. The flat is drawn before the title bar, which would
// otherwise be covered.
void StartHelpPage() {
  menuhelpscreen = true;
  M_DrawBackgroundFlat(menubackgroundflat);
  M_DrawCenteredTitleBar(15, "HELP");
}

// A key and its meaning as fixed text, for keys that are not looked up in the bindings.
struct THelpPair {
  int32_t x, y;
  const char *label, *text;
};

void DrawHelp1() {
  StartHelpPage();
  M_DrawThinTitleBar(34, "MISCELLANIOUS OPTIONS");
  // F2 and F3 carry the game's own labels, the other way round from the keys.
  static constexpr THelpPair pairs[] = {
      {10, 48, "F1", "HELP"},          {110, 48, "F2", "LOAD"},          {210, 48, "F3", "SAVE"},
      {10, 58, "F4", "SOUND VOLUME"},  {110, 58, "F5", "TOGGLE DETAIL"}, {210, 58, "F6", "QUICKSAVE"},
      {10, 68, "F7", "END GAME"},      {110, 68, "F8", "MESSAGES"},      {210, 68, "F9", "QUICKLOAD"},
      {10, 78, "F10", "QUIT GAME"},    {110, 78, "F11", "GAMMA"},        {210, 78, "F12", "OBJECTIVES"},
      {10, 88, "TAB", "AUTOMAP"},      {110, 88, "ESC", "MENU"},         {210, 88, "+/-", "VIEW SIZE"},
      {10, 98, "PRTSC", "SCREENSHOT"}, {110, 98, "PAUSE", "PAUSE GAME"},
  };
  // Fixed pairs stand in three columns at x = 10, 110 and 210, with rows 10 apart.
  for (const THelpPair& p : pairs) M_DrawHelpPair(p.x, p.y, p.label, p.text);
  M_DrawThinTitleBar(112, "AUTOMAP");
  // These keys come from the settings, so the page shows the present binding each time it is
  // drawn. A setting without a binding row leaves its place empty.
  M_DrawHelpBinding(10, 126, key_am_followkey);
  M_DrawHelpBinding(110, 126, key_am_markkey);
  M_DrawHelpBinding(210, 126, key_am_clearmarkkey);
  M_DrawHelpBinding(10, 136, key_am_gridkey);
  M_DrawHelpBinding(110, 136, key_am_texturedautomap);
  M_DrawHelpBinding(210, 136, key_am_rotatekey);
  M_DrawHelpBinding(10, 146, key_am_gobigkey);
  M_DrawHelpPair(110, 146, "+/-", "ZOOM SIZE");
  M_DrawThinTitleBar(160, "MENU");
  M_DrawHelpPair(10, 174, "ARROWS", "NAVIGATE");
  M_DrawHelpPair(110, 174, "ENTER", "SELECT");
  M_DrawHelpPair(210, 174, "BACKSPACE", "GO BACK");
}

// Pairs of bindings in two columns, 10 apart from y.
void DrawBindingColumns(int32_t y, std::initializer_list<const int32_t*> settings) {
  int32_t column = 0;
  // The first setting of a pair goes to x = 10 and the second to 160, and only then does y move
  // down. A setting without a binding row still uses up its place, so the ones after it do not
  // shift.
  for (const int32_t* setting : settings) {
    M_DrawHelpBinding(column == 0 ? 10 : 160, y, *setting);
    if (++column == 2) {
      column = 0;
      y += 10;
    }
  }
}

void DrawHelp2() {
  StartHelpPage();
  M_DrawThinTitleBar(34, "MOVEMENT CONTROLS");
  // Eighteen settings make nine rows, from y = 48 to 128, which ends above the next title bar at
  // 142. Two more would still fit at 138 but run into that bar.
  DrawBindingColumns(48, {&key_up, &key_down, &key_left, &key_right, &key_strafeleft, &key_straferight, &key_flyup,
                          &key_flydown, &key_fire, &key_use, &key_afterburner, &key_speed, &key_lookup,
                          &key_lookdown, &key_lookcenter, &key_lookleft, &key_lookright, &key_strafe});
  M_DrawThinTitleBar(142, "WEAPON SELECTION");
  // Eight settings make four rows, from y = 156 to 186.
  DrawBindingColumns(156, {&key_weapon0, &key_weapon1, &key_weapon2, &key_weapon3, &key_weapon4, &key_weapon5,
                           &key_weapon6, &key_plasmabomb});
}

// The list holds lump numbers, which are turned back into names for V_DrawPage. helppictureindex
// must be below the list's count; Help2Next and HelpPictureNext see to that before the page is
// shown.
void DrawHelpPicture() {
  menuhelpscreen = true;
  V_DrawPage(char8tostring(W_GetNameForNum(helppictures->Get(helppictureindex))));
  // The index counts the pictures found, not the number in the lump name: if one of HELP01 to
  // HELP14 is missing, index 13 is HELP15, provided that exists.
  if (helppictureindex == 13) MN_DrawCenteredMenuTextNarrow(137, HelpQuotes[menuquote], MENUSCREEN);
}

// The lump names are built from the current episode and map, for example MissionText[1][3] for the
// third map of the first episode. A missing picture is skipped without affecting the other one,
// while a missing text ends the drawing.
void DrawBriefing() {
  DrawPicture(10, 8, "BriefScreen");
  const int32_t primary = W_CheckNumForName(FormatText("MissionPrimary[%d][%d]", gameepisode, gamemap));
  if (primary >= 0) V_DrawPatchNum(14, 53, MENUSCREEN, primary, false);
  const int32_t secondary = W_CheckNumForName(FormatText("MissionSecondary[%d][%d]", gameepisode, gamemap));
  if (secondary >= 0) V_DrawPatchNum(170, 53, MENUSCREEN, secondary, false);
  const int32_t text = W_CheckNumForName(FormatText("MissionText[%d][%d]", gameepisode, gamemap));
  if (text < 0) return;
  TDStringList lines;
  lines.SetTextStr(W_TextLumpNum(text));
  for (int32_t line = 0; line < std::min(lines.Count(), 16); line++) {
    const int32_t column = line / 8;
    MN_DrawText(column == 0 ? 12 : 168, 128 + 8 * (line % 8), lines[line], MENUSCREEN);
  }
}

// This and the next five ignore the choice; the parameter is there to match the signature of an
// item's routine.
void OpenOptions(int32_t) { M_SetCurrentMenu(M_Page(MP_OPTIONS)); }
// Goes through the M_Calls table, so the routine that runs is the one the table holds at that
// moment.
void OpenLoad(int32_t) { M_Calls.OpenLoadMenu(); }
void OpenSave(int32_t) { M_Calls.OpenSaveMenu(); }
void OpenHelp1(int32_t) { M_SetCurrentMenu(M_Page(MP_HELP1)); }
void OpenTopTen(int32_t) { M_SetCurrentMenu(M_Page(MP_TOPTEN)); }
void OpenMain(int32_t) { M_SetCurrentMenu(M_Page(MP_MAIN)); }

// The choice is the item's index, 0 to 2, and is kept until a skill has been chosen as well.
void ChooseEpisode(int32_t choice) {
  menuepisode = choice;
  M_SetCurrentMenu(M_Page(MP_SKILL));
}

// The skill is passed on counting from 0, but episode and map count from 1: the third skill in the
// second episode requests (2, 2, 1).
void ChooseSkill(int32_t choice) {
  G_RequestNewGame(choice, menuepisode + 1, 1);
  M_CloseMenu();
}

void Help1Next(int32_t) { M_SetCurrentMenu(M_Page(MP_HELP2)); }

// Without any HELP lump there is no picture to draw, so the tour ends here and returns to the main
// page.
void Help2Next(int32_t) {
  if (helppictures->Count() == 0) {
    M_SetCurrentMenu(M_Page(MP_MAIN));
    return;
  }
  // Set before the page opens, so that its draw routine starts with a valid index.
  helppictureindex = 0;
  M_SetCurrentMenu(M_Page(MP_HELPPICTURES));
}

// Steps to the next picture. After the last one the index goes back to 0 and the main page opens:
// with three pictures, index 2 becomes 3, which is no longer below the count.
void HelpPictureNext(int32_t) {
  helppictureindex++;
  // The remainder keeps the index inside the quotes: a random 200 at tic 1000 gives 1200 % 147 =
  // 24.
  menuquote = (M_MiscRandom() + gametic) % NUMHELPQUOTES;
  if (helppictureindex < helppictures->Count()) return;
  helppictureindex = 0;
  M_SetCurrentMenu(M_Page(MP_MAIN));
}

// Enter on the briefing page runs this, so it clicks but the page stays open.
void Nothing(int32_t) {}

// Called by the message box with the key that closed it; a key other than 'y' just leaves the box
// closed.
void QuitAnswer(int32_t key) {
  if (key == KEY_Y) M_QuitGame();
}

void EndGameAnswer(int32_t key) {
  if (key != KEY_Y) return;
  // M_CloseMenu does not store the cursor, so it is kept here for the next time the page opens.
  currentMenu->lastOn = itemOn;
  M_CloseMenu();
  M_Calls.StartTitleLoop();
}

// Sets items and draw routine together, since a routine that indexes pictures by itemOn depends on
// the matching item list.
void SetPage(menupageid_t page, void (*draw)(), std::initializer_list<TPageItem> items) {
  FillItems(page, items);
  M_Page(page)->drawroutine = draw;
}

}  // namespace

void M_FillMainPages() {
  // Options and Ordering Info share the shortcut 'o'. The search begins after the cursor, so
  // pressing it repeatedly moves between the two.
  SetPage(MP_MAIN, DrawMain,
          {{"New Game", 'n', M_NewGame},
           {"Options", 'o', OpenOptions},
           {"Load Game", 'l', OpenLoad},
           {"Save Game", 's', OpenSave},
           {"Ordering Info", 'o', OpenHelp1},
           {"Top Ten", 't', OpenTopTen},
           {"Quit", 'q', M_ConfirmQuit}});
  // During name entry the keys go to the entry code and not to this item; it serves Enter when the
  // page is shown with no entry under way.
  SetPage(MP_PILOTNAME, DrawPilotName, {{"Pilot name", 'P', M_OpenEpisodeMenu}});
  SetPage(MP_EPISODE, DrawEpisode,
          {{"Outer Rim", '1', ChooseEpisode}, {"Deep Core", '2', ChooseEpisode}, {"Homeworld", '3', ChooseEpisode}});
  // The order fixes the skill number passed to the game. Pilot and Veteran share 'h', which moves
  // between them.
  SetPage(MP_SKILL, DrawSkill,
          {{"Cadet", 'i', ChooseSkill},
           {"Pilot", 'h', ChooseSkill},
           {"Veteran", 'h', ChooseSkill},
           {"Ultimate Ace", 'u', ChooseSkill}});
  // One unnamed item is enough to give Enter a routine that turns the page. It also keeps the
  // cursor loops working, as they need at least one selectable item.
  SetPage(MP_HELP1, DrawHelp1, {{"", 0, Help1Next}});
  SetPage(MP_HELP2, DrawHelp2, {{"", 0, Help2Next}});
  SetPage(MP_HELPPICTURES, DrawHelpPicture, {{"", 0, HelpPictureNext}});
  SetPage(MP_BRIEFING, DrawBriefing, {{"", 0, Nothing}});
  SetPage(MP_TOPTEN, M_DrawTopTen, {{"", 'g', OpenMain}});
}

void M_NewGame(int32_t) {
  // A demo being played is exempt from the refusal, even if the network setting is on.
  if (config_netgame && !demoplayback) {
    M_StartMessage(G_PromptText(GT_SNEWGAME, GT_PRESSKEY), nullptr, false);
    return;
  }
  // From here on M_Responder sends keys to the name entry before any other menu handling.
  pilotnameentry = 1;
  // Escape during the entry puts this copy back.
  savedpilotname = config_pilotname;
  // The entry code shortens the name by this count, so it must begin equal to the real length.
  pilotnamelength = static_cast<int32_t>(config_pilotname.size());
  M_SetCurrentMenu(M_Page(MP_PILOTNAME));
}

void M_OpenEpisodeMenu(int32_t) { M_SetCurrentMenu(M_Page(MP_EPISODE)); }

// The box accepts only space, 'n', 'y' and Escape, and passes the key to QuitAnswer.
void M_ConfirmQuit(int32_t) {
  M_StartMessage(FormatText("%s\r\n\r\n%s", G_Text(GT_QUITMSG), G_Text(GT_DOSY)), QuitAnswer, true);
}

void M_QuitGame() {
  M_Calls.StartSoundName(nullptr, "tarno/SndTelePort", false);
  // So that the sound is heard.
  M_Calls.Sleep(1000);
  M_Calls.StartEndScreen();
}

// Outside a user's game there is nothing to end, so it just clicks. In a network game it shows a
// notice that any key closes, without a callback; otherwise it asks, and EndGameAnswer acts on the
// reply.
void M_EndGame(int32_t) {
  if (!usergame) {
    M_PlayClickSound();
  } else if (config_netgame) {
    M_StartMessage(G_PromptText(GT_NETEND, GT_PRESSKEY), nullptr, false);
  } else {
    M_StartMessage(G_PromptText(GT_SENDGAME, GT_PRESSYN), EndGameAnswer, true);
    C_ExecuteCmdArgs("closeconsole", "1");
  }
}

// The same action without a parameter, for use where a plain void routine is called for.
void M_EndGameKey() { M_EndGame(); }

// The returned pen position is where the label ended, so the text follows it whatever the label's
// width. Here the label is the key, and it gets the menu text style.
void M_DrawHelpPair(int32_t x, int32_t y, const char* label, const char* text) {
  const mnpoint_t pen = MN_DrawMenuText(x, y, std::string(label) + ": ", MENUSCREEN);
  MN_DrawText(pen.x, y, text, MENUSCREEN);
}

// The reverse of M_DrawHelpPair: the label names the action, and the key after it gets the menu
// text style, so keys look alike on the help pages.
void M_DrawHelpBinding(int32_t x, int32_t y, const int32_t& setting) {
  const menubinding_t* row = M_FindBinding(setting);
  if (!row) return;
  // A row may have a separate wording for the help pages; when that is empty, its ordinary label
  // is used.
  const std::string label = row->helplabel[0] ? row->helplabel : row->label;
  const mnpoint_t pen = MN_DrawText(x, y, label + ": ", MENUSCREEN);
  MN_DrawMenuText(pen.x, y, M_KeyName(*row->setting), MENUSCREEN);
}
