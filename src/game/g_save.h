// Savegame requests.
#pragma once

#include <string>
#include <string_view>

// The savegame file the pending load reads.
extern std::string savename;
// Stores the name and requests a load.
void G_RequestLoadGame(std::string_view name);
