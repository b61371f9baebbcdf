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
#include "game/am_map.h"
#include "game/d_event.h"
#include "game/d_title.h"
#include "game/e_exitscreen.h"
#include "game/g_game.h"
#include "game/hu_stuff.h"
#include "game/m_draw.h"
#include "game/m_keybindings.h"
#include "game/m_loadsave.h"
#include "game/m_mainpages.h"
#include "game/m_menucmds.h"
#include "game/m_pages.h"
#include "game/tz_briefing.h"
#include "render_soft/core/r_view.h"
#include "resources/v_palette.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_player.h"

menupage_t* currentMenu = nullptr;
int16_t itemOn = 0;
int32_t messageToPrint = 0;
std::string messageString;
TMenuRoutine messageRoutine = nullptr;
bool messageNeedsInput = false;
bool messageLastMenuActive = false;
bool menuthumbnailrequest = false;
bool menuhelpscreen = false;
int32_t screenSize = 0;
int32_t quickSaveSlot = -1;
int32_t pilotnameentry = 0;
int32_t pilotnamelength = 0;
std::string savedpilotname;
bool menualtheld = false;
int32_t menujoywait = 0, menumousewait = 0, menumousex = 0, menumousey = 0, menulastx = 0, menulasty = 0;
TDNumberList* helppictures = nullptr;
int32_t helppictureindex = 0;
int32_t menuclicksound = -1;

namespace {

constexpr TMenuCalls DefaultCalls = {
    S_GetSoundNumForName, S_StartSound,     S_StartSoundName, I_Sleep,
    I_ChangeFullScreen,   I_SetScreenPalette, R_SetViewSize,  G_StartEndScreen,
    D_StartTitleLoop,     TZ_EndBriefing,   M_OpenLoadMenu,   M_OpenSaveMenu,
    M_QuickSaveRequest,   M_QuickLoadRequest,
};

constexpr int32_t KEY_ENTER = 13;
constexpr int32_t KEY_ESCAPE = 27;
constexpr int32_t KEY_BACKSPACE = 127;
constexpr int32_t KEY_LEFTARROW = 172;
constexpr int32_t KEY_UPARROW = 173;
constexpr int32_t KEY_RIGHTARROW = 174;
constexpr int32_t KEY_DOWNARROW = 175;
constexpr int32_t KEY_RALT = 184;
constexpr int32_t KEY_F1 = 187;
constexpr int32_t KEY_F2 = 188;
constexpr int32_t KEY_F3 = 189;
constexpr int32_t KEY_F4 = 190;
constexpr int32_t KEY_F5 = 191;
constexpr int32_t KEY_F6 = 192;
constexpr int32_t KEY_F7 = 193;
constexpr int32_t KEY_F8 = 194;
constexpr int32_t KEY_F9 = 195;
constexpr int32_t KEY_F10 = 196;
constexpr int32_t KEY_PGDN = 197;
constexpr int32_t KEY_PGUP = 198;
constexpr int32_t KEY_F11 = 215;
constexpr int32_t KEY_F12 = 216;

const char* const GammaTexts[5] = {"Gamma correction OFF", "Gamma correction level 1", "Gamma correction level 2",
                                   "Gamma correction level 3", "Gamma correction level 4"};

void SetMessage(const char* text) { P_SetPlayerMessage(&players[consoleplayer], text); }

// Joystick: the last direction or button that applies wins.
int32_t JoystickKey(const event_t& ev, int32_t tic) {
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
  if (tic <= menumousewait) return -1;
  int32_t key = -1;
  for (const int32_t code : {MouseAxis(menumousey, menulasty, ev.data3, KEY_DOWNARROW, KEY_UPARROW),
                             MouseAxis(menumousex, menulastx, ev.data2, KEY_LEFTARROW, KEY_RIGHTARROW)})
    if (code != -1) {
      key = code;
      menumousewait = tic + 5;
    }
  for (const auto& [bit, code] : {std::pair{1, KEY_ENTER}, std::pair{2, KEY_BACKSPACE}})
    if (ev.data1 & bit) {
      key = code;
      menumousewait = tic + 15;
    }
  return key;
}

int32_t EventKey(const event_t& ev, int32_t type) {
  if (type == ev_joystick) return JoystickKey(ev, I_GetTics());
  if (type == ev_mouse) return MouseKey(ev, I_GetTics());
  return type == ev_keydown ? ev.data1 : -1;
}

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
    if (c != ' ' && c >= 33 && c <= 122 && pilotnamelength < 15) {
      name.push_back(c);
      pilotnamelength++;
    }
  }
  SetPilotName(name);
}

bool MessageKey(int32_t key) {
  if (messageNeedsInput && key != ' ' && key != 'n' && key != 'y' && key != KEY_ESCAPE) return false;
  menuactive = messageLastMenuActive;
  messageToPrint = 0;
  if (messageRoutine) messageRoutine(key);
  if (!I_IsShuttingDown) {
    menuactive = false;
    M_PlayClickSound();
  }
  return true;
}

void OpenPage(menupageid_t page) {
  M_OpenMenu();
  currentMenu = M_Page(page);
  itemOn = 0;
  M_PlayClickSound();
}

void CycleGamma() {
  usegamma++;
  // A value from the configuration file outside 0..4 comes back in range.
  if (usegamma < 0 || usegamma > 4) usegamma = 0;
  SetMessage(GammaTexts[usegamma]);
  const uint8_t* palette = V_ReadPalette(ZONE_CACHE);
  M_Calls.SetScreenPalette(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
}

// The function keys of a closed menu.
bool ClosedKey(int32_t key) {
  switch (key) {
    case KEY_ENTER:
      if (!menualtheld) return false;
      M_Calls.ChangeFullScreen((soft_fullscreen + 1) % 3);
      return true;
    case '+':
    case '=':
    case '-':
      if (automapmode == 1 || HU_ChatActive()) return false;
      M_ResizeScreen(key == '-' ? 0 : 1);
      M_Calls.StartSoundName(nullptr, "tarno/SndPowerUp", false);
      return true;
    case KEY_F1: OpenPage(MP_HELP1); return true;
    case KEY_F2:
      M_OpenMenu();
      M_PlayClickSound();
      M_Calls.OpenSaveMenu();
      return true;
    case KEY_F3:
      M_OpenMenu();
      M_PlayClickSound();
      M_Calls.OpenLoadMenu();
      return true;
    case KEY_F4: OpenPage(MP_VOLUME); return true;
    case KEY_F5:
      M_ToggleDetail();
      M_PlayClickSound();
      return true;
    case KEY_F6:
      M_PlayClickSound();
      M_Calls.QuickSaveRequest();
      return true;
    case KEY_F7:
      M_PlayClickSound();
      M_EndGameKey();
      return true;
    case KEY_F8:
      M_ToggleMessages();
      M_PlayClickSound();
      return true;
    case KEY_F9:
      M_PlayClickSound();
      M_Calls.QuickLoadRequest();
      return true;
    case KEY_F10:
      M_PlayClickSound();
      M_ConfirmQuit();
      return true;
    case KEY_F11: CycleGamma(); return true;
    case KEY_F12:
      if (usergame && gamescreen == GS_LEVEL) OpenPage(MP_BRIEFING);
      return true;
    case KEY_ESCAPE:
      if (gamescreen == GS_BRIEFING) {
        M_Calls.EndBriefing();
      } else {
        M_OpenMenu();
        M_PlayClickSound();
      }
      return true;
    default: return false;
  }
}

bool Selectable() { return currentMenu->items[itemOn].status != -1; }

// Steps the cursor with a click each time until it stands on a selectable item.
void StepCursor(int32_t step) {
  const int16_t count = currentMenu->numitems();
  do {
    itemOn = static_cast<int16_t>((itemOn + step + count) % count);
    M_PlayClickSound();
  } while (!Selectable());
}

void FromEnd(int16_t start, int32_t step) {
  itemOn = start;
  do {
    itemOn = static_cast<int16_t>(itemOn + step);
    M_PlayClickSound();
  } while (!Selectable());
}

void ChangePage(menupage_t* page) {
  currentMenu->lastOn = itemOn;
  currentMenu = page;
  itemOn = page->lastOn;
  M_PlayClickSound();
}

// LEFTARROW and RIGHTARROW: a slider's routine, else the neighbour page for keys.
void SideKey(int32_t choice, menupage_t* neighbour, int32_t type) {
  const menuitem_t& item = currentMenu->items[itemOn];
  if (item.routine && item.status == 2) {
    M_PlayClickSound();
    item.routine(choice);
  } else if (neighbour && type != ev_mouse && type != ev_joystick) {
    ChangePage(neighbour);
  }
}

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
  W_CacheLumpName("LeftArrow", ZONE_STATIC);
  W_CacheLumpName("RightArrow", ZONE_STATIC);
  M_BuildPages();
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
  delete helppictures;
  helppictures = new TDNumberList();
  for (int32_t n = 1; n <= 99; n++) {
    const int32_t lump = W_CheckNumForName(FormatText("HELP%.2d", n));
    if (lump >= 0) helppictures->Add(lump);
  }
  helppictureindex = 0;
  M_AddMenuCmds();
}

void M_ShutDownMenus() {
  M_StopShadeThread();
  delete helppictures;
  helppictures = nullptr;
}

bool M_Responder(const event_t& ev) {
  if (gamescreen == GS_EXITSCREEN) return false;
  const int32_t type = ev.type & 0xFF;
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
  if (M_SaveStringResponder(key) || M_KeyCaptureResponder(key)) return true;
  if (messageToPrint) return MessageKey(key);
  if (!menuactive) return ClosedKey(key);
  return NavigateKey(key, type);
}

void M_OpenMenu() {
  if (menuactive) return;
  menuthumbnailrequest = true;
  menuactive = true;
  currentMenu = M_Page(MP_MAIN);
  itemOn = currentMenu->lastOn;
}

void M_CloseMenu() { menuactive = false; }

void M_SetCurrentMenu(menupage_t* page) {
  currentMenu = page;
  itemOn = page->lastOn;
}

void M_StartMessage(std::string_view text, TMenuRoutine routine, bool needsinput) {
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
  if (menuclicksound == -1) menuclicksound = M_Calls.GetSoundNum("SndButtonClick");
  if (menuclicksound > 0) M_Calls.StartSound(static_cast<const mobj_t*>(nullptr), menuclicksound, false);
}

void M_BoolCmd(int32_t choice) {
  const menuitem_t& item = currentMenu->items[static_cast<size_t>(choice)];
  if (item.command.empty()) I_Error("M_BoolCmd(): Unknown option");
  const bool on = (*reinterpret_cast<const uint8_t*>(item.option) & 0x7F) != 0;
  C_ExecuteCmdArgs(item.command, on ? "NO" : "YES");
}

void M_ResizeScreen(int32_t direction) {
  if (direction == 1 && screenSize < 10) {
    screenblocks++;
    screenSize++;
  } else if (direction == 0 && screenSize > 0) {
    screenblocks--;
    screenSize--;
  }
  M_Calls.SetViewSize();
}

void M_ToggleMessages() {
  show_messages = 1 - show_messages;
  SetMessage(show_messages ? "Messages ON" : "Messages OFF");
  hu_messageforced = true;
}

void M_ToggleDetail() {
  detaillevel = ((detaillevel + 1) % 2 + 2) % 2;
  M_Calls.SetViewSize();
  SetMessage(detaillevel == 0 ? "Medium detail" : "Normal detail");
}

void M_ResetMenus() {
  M_ShutDownMenus();
  M_Calls = DefaultCalls;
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
}
