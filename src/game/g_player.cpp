// What the input reads of and writes into the console player's record.
#include "game/g_input.h"

int32_t G_ConsolePlayerEnergy() { return 100; }
bool G_ConsolePlayerAlive() { return true; }
void G_SetConsoleMessage(std::string_view) {}
