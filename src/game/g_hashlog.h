// The world hash after every tic of a level, written while a game runs: two
// programs (or two runs) playing one demo on one WAD compare their files
// line by line.
#pragma once

#include <string_view>

// From now on G_LogWorldHash writes into the file (created anew); an empty
// name stops the log.
void G_OpenWorldHashLog(std::string_view name);
// "tic <level time> <P_WorldHash>" and a line end, when a log is open.
void G_LogWorldHash();
