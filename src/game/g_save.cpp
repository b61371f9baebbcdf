#include "game/g_save.h"

#include "game/g_game.h"

std::string savename;

void G_RequestLoadGame(std::string_view name) {
  savename = std::string(name);
  gamerequest = ga_loadgame;
}
