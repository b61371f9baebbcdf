/*
 * Registers the console commands that quit, end the game and open menu pages. M_AddMenuCmds hands
 * each name list to C_AddCmd with its handler. The page handlers come from one template,
 * instantiated per page id, so that a plain function pointer carries its page. Such a handler
 * turns the menus on, makes the page current and closes the console last; the handlers here ignore
 * the command's arguments.
 */
#include "game/m_menucmds.h"

#include <string>

#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "Base/m_config.h"
#include "game/m_keybindings.h"
#include "game/m_loadsave.h"
#include "game/m_mainpages.h"
#include "game/m_pages.h"
#include "world/g_flowstate.h"

namespace {

void M_CmdHalt(const std::string&, const std::string&) { I_PostQuit(); }
void M_CmdQuit(const std::string&, const std::string&) { M_QuitGame(); }
void M_CmdEndGame(const std::string&, const std::string&) { M_EndGame(); }

// A page opened from the console skips the items' own checks and asks for
// no thumbnail.
template <menupageid_t page>
void M_CmdOpenPage(const std::string&, const std::string&) {
  // Set directly, as M_OpenMenu is not called on this path.
  menuactive = true;
  // The load and save pages get their strings read anew before they become current. page is a
  // template argument, so the test has a fixed result for each handler.
  if (page == MP_LOAD || page == MP_SAVE) M_ReadSaveStrings();
  M_SetCurrentMenu(M_Page(page));
  C_ExecuteCmd("closeconsole");
}

struct TPageCmd {
  const char* names;
  TCmdHandler handler;
};

// Names in one string are separated by commas and share a handler: menu_newgame and menu_new both
// open MP_SKILL.
constexpr TPageCmd PageCmds[] = {
    {"menu_main", M_CmdOpenPage<MP_MAIN>},
    {"menu_newgame, menu_new", M_CmdOpenPage<MP_SKILL>},
    {"menu_options", M_CmdOpenPage<MP_OPTIONS>},
    {"menu_optionsgeneral, menu_generaloptions", M_CmdOpenPage<MP_GENERAL>},
    {"menu_optionsdisplay, menu_displayoptions, menu_display", M_CmdOpenPage<MP_DISPLAY>},
    {"menu_optionsdisplaydetail, menu_displaydetailoptions", M_CmdOpenPage<MP_DETAIL>},
    {"menu_optionsdisplayappearence, menu_displayappearenceoptions, menu_displayappearence",
     M_CmdOpenPage<MP_APPEARANCE>},
    {"menu_optionsdisplayadvanced, menu_displayadvancedoptions, menu_displayadvanced", M_CmdOpenPage<MP_ADVANCED>},
    {"menu_optionsdisplay32bit, menu_display32bitoptions, menu_display32bit", M_CmdOpenPage<MP_TRUECOLOUR>},
    {"menu_optionssound, menu_soundoptions, menu_sound", M_CmdOpenPage<MP_SOUND>},
    {"menu_optionssoundvol, menu_soundvoloptions, menu_soundvol", M_CmdOpenPage<MP_VOLUME>},
    {"menu_optionscompatibility, menu_compatibilityoptions, menu_compatibility", M_CmdOpenPage<MP_COMPATIBILITY>},
    {"menu_optionscontrols, menu_controlsoptions, menu_controls", M_CmdOpenPage<MP_CONTROLS>},
    {"menu_optionssystem, menu_systemoptions, menu_system", M_CmdOpenPage<MP_SYSTEM>},
    {"menu_load, menu_loadgame", M_CmdOpenPage<MP_LOAD>},
    {"menu_save, menu_savegame", M_CmdOpenPage<MP_SAVE>},
};

}  // namespace

void M_AddMenuCmds() {
  C_AddCmd("keyboardmode", Cmd_KeyboardMode);
  C_AddCmd("exit, quit", M_CmdQuit);
  C_AddCmd("halt", M_CmdHalt);
  M_AddSettingsCmds();
  C_AddCmd("endgame", M_CmdEndGame);
  for (const TPageCmd& cmd : PageCmds) C_AddCmd(cmd.names, cmd.handler);
}
