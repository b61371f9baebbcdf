// Savegame requests.
#pragma once

#include <string>
#include <string_view>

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

// The load and save requests' actions; until savegames exist they only clear
// the request.
void G_DoLoadGame();
void G_DoSaveSlot();
// The slot and description of the pending save (request 4).
extern int32_t savegameslot;
extern std::string savedescription;
