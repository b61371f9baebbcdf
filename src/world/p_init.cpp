/*
 * Runs the play loop's start-up steps in a fixed order and registers two console commands;
 * P_ShutDown releases the ANIMDEFS lists.
 */
#include "world/p_init.h"

#include "Base/c_cmds.h"
#include "world/p_animdefs.h"
#include "world/p_mapfixups.h"
#include "world/p_musinfo.h"
#include "world/p_saveg.h"
#include "world/p_setup.h"
#include "world/p_soundview.h"
#include "world/p_suicide.h"
#include "world/p_switch.h"

namespace {

void AddCommand(const char* name, TCmdHandler handler) {
  // A name already registered keeps its handler, so a repeated P_Init adds no duplicates.
  if (!C_CmdExists(name)) C_AddCmd(name, handler);
}

}  // namespace

void P_CmdAdjustMissingTextures(const std::string&, const std::string&) { P_AdjustMissingTextures(); }

void P_Init() {
  P_InstallSoundView();
  P_InitSwitchList();
  P_InitPicAnims();
  P_CreateAnimDefLists();
  P_InitAnimDefs();
  // The hook is optional; without one this step is skipped.
  if (P_LevelSetupHooks.InitSpriteSystem) P_LevelSetupHooks.InitSpriteSystem();
  P_InitMusInfo();
  P_InitSaveGame();
  AddCommand("suicide", P_CmdSuicide);
  AddCommand("doadjustmissingtextures", P_CmdAdjustMissingTextures);
}

void P_ShutDown() { P_FreeAnimDefLists(); }
