/*
 * Carries out the function keys, ESCAPE and the view-size keys. M_FunctionKey returns true for a
 * key it used and false for one that others may still take; its actions change a global setting,
 * open a page or start a request through M_Calls. M_ResizeScreen, M_ToggleMessages and
 * M_ToggleDetail are also run by items of the options pages, so a key and its item change the same
 * setting.
 */
#include "game/m_menukeys.h"

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/g_game.h"
#include "game/g_texts.h"
#include "game/hu_stuff.h"
#include "game/m_mainpages.h"
#include "game/m_menu.h"
#include "game/m_pages.h"
#include "resources/v_palette.h"
#include "world/g_flowstate.h"
#include "world/p_interaction.h"
#include "world/p_player.h"

namespace {

void SetMessage(const std::string& text) { P_SetPlayerMessage(&players[consoleplayer], text); }

void OpenPage(menupageid_t page) {
  // M_OpenMenu runs first, so the page and the top row set after it are the ones that stay.
  M_OpenMenu();
  currentMenu = M_Page(page);
  itemOn = 0;
  M_PlayClickSound();
}

void CycleGamma() {
  usegamma++;
  // A value from the configuration file outside 0..4 comes back in range.
  if (usegamma < 0 || usegamma > 4) usegamma = 0;
  // The five gamma texts must follow one another from GT_GAMMALVL0, as the level is added to the
  // first.
  SetMessage(G_Text(static_cast<gtextnum_t>(GT_GAMMALVL0 + usegamma)));
  // The palette is held as ZONE_STATIC while it is in use, then given back as ZONE_CACHE so that
  // the zone may reclaim it.
  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  M_Calls.SetScreenPalette(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
}

}  // namespace

bool M_FunctionKey(int32_t key) {
  switch (key) {
    case KEY_ENTER:
      if (!menualtheld) return false;
      M_Calls.ChangeFullScreen((soft_fullscreen + 1) % 3);
      return true;
    case '+':
    case '=':
    case '-':
      // False leaves these keys to the automap or the chat line.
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
      // Outside a level of a running game no page opens, but the key still counts as used.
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

void M_ResizeScreen(int32_t direction) {
  // screenblocks and screenSize move together to keep their fixed difference. At 10 a further step
  // up changes neither, yet SetViewSize is still called.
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
  SetMessage(G_Text(show_messages ? GT_MSGON : GT_MSGOFF));
  hu_messageforced = true;
}

void M_ToggleDetail() {
  // Swaps 0 and 1; adding 2 before the last remainder brings a negative value back to 0 or 1 as
  // well.
  detaillevel = ((detaillevel + 1) % 2 + 2) % 2;
  M_Calls.SetViewSize();
  SetMessage(G_Text(detaillevel == 0 ? GT_DETAILMED : GT_DETAILNORM));
}
