#include "game/m_menu.h"

#include "Base/c_cmds.h"
#include "Base/i_system.h"
#include "Base/m_config.h"

namespace {

void M_CmdHalt(const std::string&, const std::string&) { I_PostQuit(); }

}  // namespace

void M_InitMenus() {}
void M_ShutDownMenus() {}
bool M_Responder(const event_t&) { return false; }

void M_Init() {
  M_AddSettingsCmds();
  C_AddCmd("halt", M_CmdHalt);
}
void M_OpenMenu() {}

void M_DrawMenus() {}
