// The menus: pages of items, one of them current, a message box over them,
// and the event taker that moves through them or opens them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct event_t;
struct mobj_t;
class TDNumberList;

using TMenuRoutine = void (*)(int32_t choice);

// status: -1 a blank line the cursor skips; 0 selectable, ENTER does nothing;
// 1 ENTER runs routine(item); 2 a slider: ENTER and RIGHTARROW routine(1),
// LEFTARROW routine(0).
struct menuitem_t {
  int16_t status = 0;
  // A name beginning with '!' is written by the item list without the '!'.
  std::string name;
  // What an on/off item runs through the console.
  std::string command;
  TMenuRoutine routine = nullptr;
  bool* option = nullptr;
  char shortcut = 0;
};

// flags bit 0: the background flat behind the page; bit 1: the arrow cursor.
constexpr uint32_t MF_TILED = 1;
constexpr uint32_t MF_ARROW = 2;

struct menupage_t {
  menupage_t* prevmenu = nullptr;
  menupage_t* leftmenu = nullptr;
  menupage_t* rightmenu = nullptr;
  std::vector<menuitem_t> items;
  void (*drawroutine)() = nullptr;
  int16_t x = 0, y = 0;
  int16_t lastOn = 0;
  int32_t lineheight = 16;
  uint32_t flags = 0;
  int16_t numitems() const { return static_cast<int16_t>(items.size()); }
};

// The menu state of the program.
extern menupage_t* currentMenu;
extern int16_t itemOn;
extern int32_t messageToPrint;
extern std::string messageString;
extern TMenuRoutine messageRoutine;
extern bool messageNeedsInput;
extern bool messageLastMenuActive;
// The renderer takes a thumbnail of the next view while this is set.
extern bool menuthumbnailrequest;
// Set by the help pages' drawers: the menu is laid over the frame undarkened.
extern bool menuhelpscreen;
// 0..10, in step with screenblocks - 4.
extern int32_t screenSize;
// -1 none, -2 being chosen, else the slot.
extern int32_t quickSaveSlot;
extern int32_t pilotnameentry;
extern int32_t pilotnamelength;
extern std::string savedpilotname;
extern bool menualtheld;
extern int32_t menujoywait, menumousewait, menumousex, menumousey, menulastx, menulasty;
// The HELP01..HELP99 lumps there are, and the one shown.
extern TDNumberList* helppictures;
extern int32_t helppictureindex;
extern int32_t menuclicksound;

// What the menus call of the sound, the platform, the renderer and the game
// flow, in one table so that tests can count the calls. Each entry starts as
// the function named beside it.
struct TMenuCalls {
  int32_t (*GetSoundNum)(std::string_view name);                // S_GetSoundNumForName
  void (*StartSound)(const mobj_t* origin, int32_t sfx, bool fullvolume);  // S_StartSound
  void (*StartSoundName)(const mobj_t* origin, const char* name, bool fullvolume);  // S_StartSoundName
  void (*Sleep)(int32_t ms);                                    // I_Sleep
  void (*ChangeFullScreen)(int32_t mode);                       // the build's window-mode switch
  void (*SetScreenPalette)(const uint8_t* palette);             // I_SetScreenPalette
  void (*SetViewSize)();                                        // R_SetViewSize
  void (*StartEndScreen)();                                     // G_StartEndScreen
  void (*StartTitleLoop)();                                     // D_StartTitleLoop
  void (*EndBriefing)();                                        // TZ_EndBriefing
  void (*OpenLoadMenu)();                                       // M_OpenLoadMenu
  void (*OpenSaveMenu)();                                       // M_OpenSaveMenu
  void (*QuickSaveRequest)();                                   // M_QuickSaveRequest
  void (*QuickLoadRequest)();                                   // M_QuickLoadRequest
};
extern TMenuCalls M_Calls;

// Start-up: the pages, the darkening thread, the navigation values.
void M_InitMenus();
// Start-up after M_InitMenus: the menu state, the HELP list, the commands.
void M_Init();
void M_ShutDownMenus();

// The menus' event taker: true when the event was used.
bool M_Responder(const event_t& ev);

void M_OpenMenu();
void M_CloseMenu();
void M_SetCurrentMenu(menupage_t* page);
void M_StartMessage(std::string_view text, TMenuRoutine routine, bool needsinput);
void M_PlayClickSound();
// The routine of on/off items: runs the item's command with the other value.
void M_BoolCmd(int32_t choice);
// 1 grows the view, 0 shrinks it.
void M_ResizeScreen(int32_t direction);
void M_ToggleMessages();
void M_ToggleDetail();

// Draws the message box or the current page over the frame.
void M_DrawMenus();

// Tests only: the menu state as before M_InitMenus and the calls back to
// their functions.
void M_ResetMenus();
