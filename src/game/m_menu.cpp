/*
 * Keeps the state of the menu and turns input events into menu actions. M_InitMenus builds the
 * pages and M_Init sets the starting page and the list of help pictures. M_Responder reduces an
 * event to one key and offers it in a fixed order to pilot name entry, savegame descriptions, key
 * capture, the message box, the function keys and page navigation. The cursor itemOn belongs to
 * currentMenu, and each page remembers its own in lastOn, so it must be stored before a page is
 * left.
 */
#include "game/m_menu.h"

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/m_lists.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "game/d_event.h"
#include "game/d_renderer.h"
#include "game/d_title.h"
#include "game/e_exitscreen.h"
#include "game/m_draw.h"
#include "game/m_keybindings.h"
#include "game/m_loadsave.h"
#include "game/m_mainpages.h"
#include "game/m_menukeys.h"
#include "game/m_menucmds.h"
#include "game/m_options.h"
#include "game/m_pages.h"
#include "game/mn_thumbnail.h"
#include "game/tz_briefing.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/p_player.h"

// Null until M_Init or M_OpenMenu sets it; the navigation code uses it without a test.
menupage_t* currentMenu = nullptr;
int16_t itemOn = 0;
int32_t messageToPrint = 0;
std::string messageString;
TMenuRoutine messageRoutine = nullptr;
bool messageNeedsInput = false;
// Whether the menu was open before the message, since showing a message sets menuactive itself.
bool messageLastMenuActive = false;
bool menuthumbnailrequest = false;
bool menuhelpscreen = false;
int32_t screenSize = 0;
int32_t quickSaveSlot = -1;
int32_t pilotnameentry = 0;
int32_t pilotnamelength = 0;
std::string savedpilotname;
bool menualtheld = false;
// The waits hold the last tic at which input is still ignored; the others are the summed mouse
// motion and its reference for each axis.
int32_t menujoywait = 0, menumousewait = 0, menumousex = 0, menumousey = 0, menulastx = 0, menulasty = 0;
// Lump numbers of the help pictures found; M_Init creates the list and M_ShutDownMenus frees it.
TDNumberList* helppictures = nullptr;
int32_t helppictureindex = 0;
// -1 means the sound has not been looked up yet.
int32_t menuclicksound = -1;

namespace {

// Filled by position, so the order must follow the members of TMenuCalls.
constexpr TMenuCalls DefaultCalls = {
    S_GetSoundNumForName, S_StartSound,     S_StartSoundName, I_Sleep,
    D_ChangeFullScreen,   I_SetScreenPalette, R_SetViewSize,  G_StartEndScreen,
    D_StartTitleLoop,     TZ_EndBriefing,   M_OpenLoadMenu,   M_OpenSaveMenu,
    M_QuickSaveRequest,   M_QuickLoadRequest,
};


// Joystick: the last direction or button that applies wins.
int32_t JoystickKey(const event_t& ev, int32_t tic) {
  // An input at tic 100 with a wait of 5 stores 105, so the next one counts from tic 106.
  if (tic <= menujoywait) return -1;
  int32_t key = -1;
  const auto take = [&](int32_t code, int32_t wait) {
    key = code;
    menujoywait = tic + wait;
  };
  if (ev.data3 < 0) take(KEY_UPARROW, 5);
  if (ev.data3 > 0) take(KEY_DOWNARROW, 5);
  if (ev.data2 < 0) take(KEY_LEFTARROW, 2);
  if (ev.data2 > 0) take(KEY_RIGHTARROW, 2);
  if (ev.data1 & 1) take(KEY_ENTER, 5);
  if (ev.data1 & 2) take(KEY_BACKSPACE, 5);
  return key;
}

// One step when the accumulated motion leaves 30 around the reference.
int32_t MouseAxis(int32_t& sum, int32_t& reference, int32_t motion, int32_t below, int32_t above) {
  // With the reference at 0, a sum of 30 does nothing but 35 moves the reference to 30 and returns
  // one key. The sum is then set to the reference, so the 5 left over is dropped and a large
  // motion still gives a single step.
  sum += motion;
  if (sum < reference - 30) {
    reference -= 30;
  } else if (sum > reference + 30) {
    reference += 30;
    below = above;
  } else {
    return -1;
  }
  sum = reference;
  return below;
}

int32_t MouseKey(const event_t& ev, int32_t tic) {
  // Motion during the wait is not added to the sums at all.
  if (tic <= menumousewait) return -1;
  int32_t key = -1;
  // Both axes are summed at each event; if both give a key, the horizontal one comes second and
  // wins.
  for (const int32_t code : {MouseAxis(menumousey, menulasty, ev.data3, KEY_DOWNARROW, KEY_UPARROW),
                             MouseAxis(menumousex, menulastx, ev.data2, KEY_LEFTARROW, KEY_RIGHTARROW)})
    if (code != -1) {
      key = code;
      menumousewait = tic + 5;
    }
  // Buttons are handled after motion and override it, with a longer wait of 15 tics.
  for (const auto& [bit, code] : {std::pair{1, KEY_ENTER}, std::pair{2, KEY_BACKSPACE}})
    if (ev.data1 & bit) {
      key = code;
      menumousewait = tic + 15;
    }
  return key;
}

// Key releases and unknown event types give -1, which M_Responder passes on as not handled.
int32_t EventKey(const event_t& ev, int32_t type) {
  if (type == ev_joystick) return JoystickKey(ev, I_GetTics());
  if (type == ev_mouse) return MouseKey(ev, I_GetTics());
  return type == ev_keydown ? ev.data1 : -1;
}

// Keeps the setting and pilotname equal, both cut to PILOTNAMESIZE.
void SetPilotName(const std::string& name) {
  config_pilotname = name.substr(0, PILOTNAMESIZE);
  pilotname = config_pilotname;
}

void PilotNameKey(int32_t key) {
  std::string name = config_pilotname;
  if (key == KEY_BACKSPACE) {
    if (pilotnamelength > 0) name.resize(static_cast<size_t>(--pilotnamelength));
  } else if (key == KEY_ESCAPE || key == KEY_ENTER) {
    pilotnameentry = 0;
    if (key == KEY_ESCAPE) {
      name = savedpilotname;
    } else {
      // Only Enter copies the name to the player, cut to leave room for the closing zero. Escape
      // restores the saved name, and both go on to the episode page.
      char* playername = players[consoleplayer].playername;
      const size_t length = std::min(name.size(), static_cast<size_t>(PLAYER_NAME_SIZE - 1));
      std::copy_n(name.data(), length, playername);
      playername[length] = 0;
    }
    SetPilotName(name);
    M_OpenEpisodeMenu();
    return;
  } else {
    const char c = UpperChar(static_cast<char>(key));
    // Tested after the change to upper case: 'a' is added as 'A', while a space is refused, as is
    // a sixteenth character.
    if (c != ' ' && c >= 33 && c <= 122 && pilotnamelength < 15) {
      name.push_back(c);
      pilotnamelength++;
    }
  }
  SetPilotName(name);
}

bool MessageKey(int32_t key) {
  if (messageNeedsInput && key != ' ' && key != 'n' && key != 'y' && key != KEY_ESCAPE) return false;
  // The message is put away before its routine runs, so a routine that starts another message does
  // not have that one cleared.
  menuactive = messageLastMenuActive;
  messageToPrint = 0;
  if (messageRoutine) messageRoutine(key);
  if (!I_IsShuttingDown) {
    // An answer closes the menu even if it was open before the message.
    menuactive = false;
    M_PlayClickSound();
  }
  return true;
}

// The cursor skips only status -1; it can stand on an item of status 0, where Enter does nothing.
bool Selectable() { return currentMenu->items[itemOn].status != -1; }

// Steps the cursor with a click each time until it stands on a selectable item.
void StepCursor(int32_t step) {
  const int16_t count = currentMenu->numitems();
  do {
    // The count is added because the remainder of a negative number is negative: from item 0 of 7,
    // a step of -1 gives 6. The page must have a selectable item, or the loop would not end.
    itemOn = static_cast<int16_t>((itemOn + step + count) % count);
    M_PlayClickSound();
  } while (!Selectable());
}

// The start lies one outside the list, so the first step lands on the last or first item. There is
// no wrapping here.
void FromEnd(int16_t start, int32_t step) {
  itemOn = start;
  do {
    itemOn = static_cast<int16_t>(itemOn + step);
    M_PlayClickSound();
  } while (!Selectable());
}

// Unlike M_SetCurrentMenu, this stores the old page's cursor and clicks.
void ChangePage(menupage_t* page) {
  currentMenu->lastOn = itemOn;
  currentMenu = page;
  itemOn = page->lastOn;
  M_PlayClickSound();
}

// LEFTARROW and RIGHTARROW: a slider's routine, else the neighbour page for keys.
void SideKey(int32_t choice, menupage_t* neighbour, int32_t type) {
  const menuitem_t& item = currentMenu->items[itemOn];
  // A slider gets 0 for left and 1 for right; Enter on it also passes 1.
  if (item.routine && item.status == 2) {
    M_PlayClickSound();
    item.routine(choice);
  } else if (neighbour && type != ev_mouse && type != ev_joystick) {
    ChangePage(neighbour);
  }
}

// Searches from the item after the cursor, round to the cursor's own item, and moves there without
// running it.
bool ShortcutKey(int32_t key) {
  const int16_t count = currentMenu->numitems();
  for (int32_t n = 1; n <= count; n++) {
    const int32_t i = (itemOn + n) % count;
    if (static_cast<uint8_t>(currentMenu->items[i].shortcut) != (key & 0xFF)) continue;
    itemOn = static_cast<int16_t>(i);
    M_PlayClickSound();
    return true;
  }
  return false;
}

bool NavigateKey(int32_t key, int32_t type) {
  switch (key) {
    case KEY_DOWNARROW: StepCursor(1); return true;
    case KEY_UPARROW: StepCursor(-1); return true;
    case KEY_PGDN: FromEnd(currentMenu->numitems(), -1); return true;
    case KEY_PGUP: FromEnd(-1, 1); return true;
    case KEY_LEFTARROW: SideKey(0, currentMenu->leftmenu, type); return true;
    case KEY_RIGHTARROW: SideKey(1, currentMenu->rightmenu, type); return true;
    case KEY_ENTER: {
      const menuitem_t& item = currentMenu->items[itemOn];
      if (!item.routine || item.status == 0) return true;
      // Stored before the routine runs, since that may change currentMenu.
      currentMenu->lastOn = itemOn;
      item.routine(item.status == 2 ? 1 : itemOn);
      M_PlayClickSound();
      return true;
    }
    case KEY_ESCAPE:
      currentMenu->lastOn = itemOn;
      M_CloseMenu();
      M_PlayClickSound();
      return true;
    case KEY_BACKSPACE:
      currentMenu->lastOn = itemOn;
      // Within the help pictures, Backspace goes back one picture at a time and leaves the page
      // only from the first.
      if (currentMenu == M_Page(MP_HELPPICTURES) && helppictureindex > 0) {
        helppictureindex--;
        M_PlayClickSound();
      } else if (currentMenu->prevmenu) {
        currentMenu = currentMenu->prevmenu;
        itemOn = currentMenu->lastOn;
        M_PlayClickSound();
      }
      return true;
    case KEY_F12:
      if (currentMenu != M_Page(MP_BRIEFING)) return ShortcutKey(key);
      currentMenu->lastOn = itemOn;
      M_CloseMenu();
      M_PlayClickSound();
      return true;
    default: return ShortcutKey(key);
  }
}

}  // namespace

TMenuCalls M_Calls = DefaultCalls;

void M_InitMenus() {
  M_StartShadeThread();
  // Cached as static so that the arrows stay loaded.
  W_CacheLumpName("LeftArrow", ZONE_STATIC);
  W_CacheLumpName("RightArrow", ZONE_STATIC);
  M_BuildPages();
  // The renderer sits below the game: it reaches the thumbnail through a hook.
  R_RenderHooks.TakeScreenThumbnail = MN_TakeRequestedThumbnail;
  menujoywait = menumousewait = menumousex = menumousey = menulastx = menulasty = 0;
}

void M_Init() {
  currentMenu = M_Page(MP_MAIN);
  menuactive = false;
  itemOn = currentMenu->lastOn;
  screenSize = screenblocks - 4;
  messageToPrint = 0;
  messageString.clear();
  messageLastMenuActive = false;
  quickSaveSlot = -1;
  // Frees the list of an earlier call, so M_Init can run again.
  delete helppictures;
  helppictures = new TDNumberList();
  // Looks for HELP01 to HELP99; missing numbers leave no gaps in the list.
  for (int32_t n = 1; n <= 99; n++) {
    const int32_t lump = W_CheckNumForName(FormatText("HELP%.2d", n));
    if (lump >= 0) helppictures->Add(lump);
  }
  helppictureindex = 0;
  M_CheckKeyBindings();
  M_AddMenuCmds();
}

void M_ShutDownMenus() {
  M_StopShadeThread();
  delete helppictures;
  // Null makes a further delete harmless.
  helppictures = nullptr;
}

bool M_Responder(const event_t& ev) {
  if (gamescreen == GS_EXITSCREEN) return false;
  const int32_t type = ev.type & 0xFF;
  // Right Alt is only noted as held or released and is left for others to handle.
  if (ev.data1 == KEY_RALT) {
    menualtheld = type == ev_keydown;
    return false;
  }
  const int32_t key = EventKey(ev, type);
  if (key == -1) return false;
  if (pilotnameentry) {
    PilotNameKey(key);
    return true;
  }
  if (M_SaveStringResponder(key)) return true;
  // Mouse motion and joystick tilts would bind arrow keys.
  if (M_KeyCapturing()) return type == ev_keydown && M_KeyCaptureResponder(key);
  // Must come before the test of menuactive, which is true during a message; otherwise the key
  // would move the cursor instead.
  if (messageToPrint) return MessageKey(key);
  if (!menuactive) return M_FunctionKey(key);
  return NavigateKey(key, type);
}

void M_OpenMenu() {
  // An open menu keeps its page and cursor.
  if (menuactive) return;
  menuthumbnailrequest = true;
  menuactive = true;
  currentMenu = M_Page(MP_MAIN);
  itemOn = currentMenu->lastOn;
}

// Only clears the flag; callers that want the cursor remembered store it first.
void M_CloseMenu() { menuactive = false; }

void M_SetCurrentMenu(menupage_t* page) {
  currentMenu = page;
  itemOn = page->lastOn;
}

void M_StartMessage(std::string_view text, TMenuRoutine routine, bool needsinput) {
  // Saved before menuactive is set below, or it would always be true.
  messageLastMenuActive = menuactive;
  messageToPrint = 1;
  messageString = text;
  messageRoutine = routine;
  messageNeedsInput = needsinput;
  menuthumbnailrequest = true;
  menuactive = true;
}

void M_PlayClickSound() {
  if (gamescreen == GS_EXITSCREEN) return;
  // Looked up on first use and kept; a result of 0 or less plays nothing.
  if (menuclicksound == -1) menuclicksound = M_Calls.GetSoundNum("SndButtonClick");
  if (menuclicksound > 0) M_Calls.StartSound(static_cast<const mobj_t*>(nullptr), menuclicksound, false);
}

// Sends the opposite of the present value to the item's command, which is left to change the
// setting: a stored 1 sends NO.
void M_BoolCmd(int32_t choice) {
  const menuitem_t& item = currentMenu->items[static_cast<size_t>(choice)];
  if (item.command.empty()) I_Error("M_BoolCmd(): Unknown option");
  const bool on = (*reinterpret_cast<const uint8_t*>(item.option) & 0x7F) != 0;
  C_ExecuteCmdArgs(item.command, on ? "NO" : "YES");
}

void M_ResetMenus() {
  // Stops the shade thread and frees the picture list before the pages and state are cleared.
  M_ShutDownMenus();
  M_Calls = DefaultCalls;
  M_ResetOptionPages();
  for (menupage_t& page : MenuPages) page = {};
  currentMenu = nullptr;
  itemOn = 0;
  menuactive = false;
  messageToPrint = 0;
  messageString.clear();
  messageRoutine = nullptr;
  messageNeedsInput = messageLastMenuActive = menuthumbnailrequest = menuhelpscreen = false;
  screenSize = 0;
  quickSaveSlot = -1;
  pilotnameentry = pilotnamelength = 0;
  savedpilotname.clear();
  menualtheld = false;
  menujoywait = menumousewait = menumousex = menumousey = menulastx = menulasty = 0;
  helppictureindex = 0;
  menuclicksound = -1;
  menuepisode = menuquote = 0;
  M_ResetLoadSave();
}
