#include "game/g_save.h"

#include "game/g_game.h"

std::string savename;
bool savebutton = false;
int32_t savebuttonslot = 0;
bool saveslot10 = false;

void G_RequestLoadGame(std::string_view name) {
  savename = std::string(name);
  gamerequest = ga_loadgame;
}

int32_t savegameslot = 0;
std::string savedescription;

void G_DoLoadGame() { gamerequest = ga_nothing; }
void G_DoSaveSlot() { gamerequest = ga_nothing; }
