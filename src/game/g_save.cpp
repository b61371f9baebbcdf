/*
 * Holds the pending save and load requests and turns them into the game requests that act on them.
 * A save takes two stages: the menu or console only stores what it wants, and G_TicCommandSave
 * raises the request when the matching tic command arrives. Loads skip that stage and are
 * requested directly. The file names for slots and typed names are also made here.
 */
#include "game/g_save.h"

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_strings.h"
#include "game/g_game.h"
#include "game/g_texts.h"

std::string savename;
bool savebutton = false;
int32_t savebuttonslot = 0;
bool saveslot10 = false;
int32_t savegameslot = 0;
std::string savedescription;
std::string consolesavename;

void G_RequestLoadGame(std::string_view name) {
  savename = std::string(name);
  gamerequest = ga_loadgame;
}

std::string G_SaveSlotPrefix() {
  std::string prefix;
  for (const char c : G_Text(GT_SAVEGAMENAME))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') prefix += c;
  return prefix.empty() ? "gamesav" : prefix;
}

// "3" becomes the prefix with 3.sav and "Old.SAV" stays, but "10" is two characters and so becomes
// plain 10.sav.
std::string G_SaveFileName(std::string_view name) {
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return G_SaveSlotPrefix() + std::string(name) + ".sav";
  if (name.size() >= 4 && UpperCaseAscii(name.substr(name.size() - 4)) == ".SAV") return std::string(name);
  return std::string(name) + ".sav";
}

void G_RequestSaveGame(int32_t slot, std::string_view description) {
  savebuttonslot = slot;
  savedescription = std::string(description);
  savebutton = true;
}

bool G_TicCommandSave(const ticcmd_t& cmd) {
  if (cmd.savegame == 1) {
    // Only the node whose console asked has a name to save under.
    if (consolesavename.empty()) return false;
    savegameslot = CONSOLESAVESLOT;
  } else if ((cmd.buttons & BT_SPECIAL) && (cmd.buttons & 3) == 2) {
    // The menus send slots 0..9; 10 and up would stand for the console name.
    if (((cmd.buttons >> 2) & 15) >= CONSOLESAVESLOT) return false;
    // Bits 2 to 5 hold the slot above the save code 2 in the low bits: slot 3 is 3 * 4 + 2 = 14,
    // plus BT_SPECIAL.
    savegameslot = (cmd.buttons >> 2) & 15;
    // A node that didn't ask for the save has no description of its own.
    if (savedescription.empty()) savedescription = "NET GAME";
  } else {
    return false;
  }
  gamerequest = ga_savegame;
  return true;
}

void G_CmdSaveGame(const std::string& name, const std::string& description) {
  if (!usergame || gamescreen != GS_LEVEL) {
    ConsolePrint("You can't save if you aren't playing!\r\n");
    return;
  }
  if (name.empty()) {
    ConsolePrint("Usage: savegame [slot(integer)] [description(string)]\r\n");
    return;
  }
  // The name is checked before anything is stored, so a refused name leaves no pending save.
  if (C_RefuseDataPath("G_CmdSaveGame", name)) return;
  consolesavename = name;
  savedescription = description.empty() ? name : description;
  saveslot10 = true;
}

void G_CmdLoadGame(const std::string& name, const std::string&) { G_RequestLoadGame(name); }

void G_ResetSave() {
  savename.clear();
  savebutton = false;
  savebuttonslot = 0;
  saveslot10 = false;
  savegameslot = 0;
  savedescription.clear();
  consolesavename.clear();
}
