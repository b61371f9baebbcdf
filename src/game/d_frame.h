// One drawn frame: the current screen, the view, the overlays, the fade.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/g_game.h"

struct player_t;

// The screen the last completed frame showed; -1 before the first and after a
// view-size change.
extern int32_t lastframescreen;
// The screen the last fade was made for; -1 before the first.
extern int32_t wipegamescreen;
// Frames that still redraw the view border (0..3).
extern int32_t borderdrawcount;
// The tic until which the disk icon stays; -1 when none.
extern int32_t diskiconhold;
// A fade runs (the menus read it).
extern bool wipeinprogress;

// Draws the current screen and presents it.
void D_DrawFrame();
// The player's view: a test fill with -norender, HOM detection or
// -blancbeforerender, then the renderer (nil player: the fill only).
void D_RenderView(player_t* player);
// Presents the frame unless -noblit; with -autoscreenshot a quiet shot named
// by the tic count in eight digits.
void D_FinishFrame();

// What a frame calls of the screens, the renderer and the platform, in one
// table so that tests can watch the order. Each entry starts as the function
// named beside it.
struct TFrameCalls {
  void (*DrawEndScreen)();                                 // E_DrawEndScreen
  void (*SampleFrameTime)();                               // HU_SampleFrameTime
  void (*ExecuteViewSizeChange)();                         // R_ExecuteViewSizeChange
  void (*SetRenderingFunctions)();                         // R_SetRenderingFunctions
  void (*WipeStartScreen)();                               // TZ_WipeStartScreen
  void (*WipeEndScreen)();                                 // TZ_WipeEndScreen
  bool (*WipeScreen)(int32_t tics);                        // TZ_WipeScreen
  void (*EraseHud)();                                      // HU_EraseWidgets
  void (*DrawAutomap)();                                   // AM_DrawMap
  void (*DrawGameHud)();                                   // TZ_DrawTarnoHud
  void (*DrawStatusBar)();                                 // ST_UpdatePalette
  void (*DrawBriefing)();                                  // TZ_DrawBriefing
  void (*DrawDebriefing)();                                // TZ_DrawDebriefing
  void (*DrawFinale)();                                    // F_DrawFinale
  void (*DrawTitlePage)();                                 // D_DrawTitlePage
  void (*RenderView)(player_t* player);                    // D_RenderView
  void (*SetPalette)();                                    // palette 1 of PALETTE
  void (*BuildViewBorder)();                               // R_BuildViewBorder
  void (*DrawViewBorder)();                                // R_DrawViewBorderIfSmaller
  void (*DrawCenteredText)(int32_t y, std::string_view text, int32_t screen);  // MN_DrawCenteredText
  void (*CopyPauseScreen)();                               // screen 4 masked onto the frame
  void (*DrawHud)();                                       // HU_Drawer
  void (*DrawOverlay)();                                   // PS_DrawOverlay
  void (*DrawMenus)();                                     // M_DrawMenus
  void (*DrawConsole)();                                   // C_DrawConsole
  void (*DrawDiskIcon)();                                  // R_DrawDiskBusyIcon
  void (*NetUpdate)();                                     // NetUpdate
  void (*Present)();                                       // I_PresentScreen
  void (*ScreenShot)(std::string_view name);               // M_SaveScreenShot, quiet
  void (*DrawPage)(std::string_view name);                 // V_DrawPage
  void (*DrawPatchNum)(int32_t x, int32_t y, int32_t screen, int32_t lump, bool scale);  // V_DrawPatchNum
};
extern TFrameCalls D_FrameCalls;

// Tests only: the frame state as at start and the calls back to their
// functions.
void D_ResetFrame();
