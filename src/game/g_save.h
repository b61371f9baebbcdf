// Savegame requests, slot names and the savegame file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/d_ticcmd.h"

// The savegame file the pending load reads.
extern std::string savename;
// Stores the name and requests a load.
void G_RequestLoadGame(std::string_view name);

// A save asked for by the menus: the next tic command carries the save
// button with the slot, then the flag clears.
extern bool savebutton;
extern int32_t savebuttonslot;
// A console save without a slot: the next tic command's save byte is 1.
extern bool saveslot10;
// The slot and description of the pending save (request 4); slot 10 saves
// under consolesavename.
extern int32_t savegameslot;
extern std::string savedescription;
extern std::string consolesavename;

constexpr int32_t SAVEGAMEVERSION = 205;
constexpr int32_t SAVESTRINGSIZE = 23;
constexpr int32_t VERSIONSIZE = 16;
constexpr int32_t SAVETHUMBNAILSIZE = 94 * 72;
constexpr int32_t SAVEHEADERSIZE = SAVESTRINGSIZE + VERSIONSIZE + SAVETHUMBNAILSIZE + 3 + 4 + 3;
constexpr uint8_t SAVEGAMEEND = 29;
// The slot that stands for a name given to the console.
constexpr int32_t CONSOLESAVESLOT = 10;

// The start of the slots' file names: "gamesav", or a patch's SAVEGAMENAME
// with only its letters, digits, '_' and '-' (so that it names a file in the
// game's folder).
std::string G_SaveSlotPrefix();
// "0".."9" become gamesav<n>.sav (the prefix above); a name ending in ".sav"
// (any case) stays; any other name gets ".sav".
std::string G_SaveFileName(std::string_view name);
// The next tic command carries the save button, so every node saves.
void G_RequestSaveGame(int32_t slot, std::string_view description);
// The game ticker's look at a player's command: the save byte or the save
// button becomes the save request (every node sees the same commands).
// True when it requested a save.
bool G_TicCommandSave(const ticcmd_t& cmd);
// The save request's action.
void G_DoSaveSlot();
// Writes the game as the file (through G_SaveFileName); false and a warning
// when it could not be written, the slot's old file left as it was.
bool G_DoSaveGame(std::string_view name);
// The load request's action: a file that can not be loaded whole warns and
// leaves the running game (or the title loop) as it was.
void G_DoLoadGame();

struct savegameheader_t {
  std::string description;
  int32_t version = SAVEGAMEVERSION;
  uint8_t skill = 0;
  uint8_t episode = 1;
  uint8_t map = 1;
  bool present[4] = {true, false, false, false};
  int32_t leveltime = 0;
};

enum saveparse_t { SAVE_OK, SAVE_SHORT, SAVE_BADVERSION, SAVE_DAMAGED };

// The header's 6817 bytes.
std::string G_SaveGameHeaderBytes(const savegameheader_t& header);
// A file too short for its version text is SAVE_SHORT; a version other than
// 205 or 204 is SAVE_BADVERSION with its 11 bytes in versiontext; a good
// version whose header is cut short is SAVE_DAMAGED.
saveparse_t G_ParseSaveGameHeader(const uint8_t* data, size_t size, savegameheader_t& header,
                                  std::string& versiontext);
// The whole file walked as a load reads it, nothing of the game changed: the
// header, the console player among the present ones, every block, the end
// byte and the map the game will play. False after the warning that names
// what is wrong with the file.
bool G_CheckSaveGame(const std::string& file, const uint8_t* data, size_t size, savegameheader_t& header);

// Console commands "save, savegame" and "load, loadgame".
void G_CmdSaveGame(const std::string& name, const std::string& description);
void G_CmdLoadGame(const std::string& name, const std::string& unused);

// Tests only: nothing pending.
void G_ResetSave();
