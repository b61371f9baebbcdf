// A trace on the game's own data: the engine archive's definitions and a
// converted game data file, read in the order the game's start-up reads them,
// and taken down again so that the next run starts from the built-in tables.
#pragma once

#include <string>
#include <vector>

// Opens the archive (none when empty) in the archive file system, builds the
// lump directory from the data file and the archive's WADs, and parses the
// TARNOINF aliases, AUTOLOAD lists, GAMEDEF, SNDINFO, the actor definitions
// and DEHACKED; the WADs follow the data file, so their lumps win, as other
// games' WADs over the sample data. The tables and weapon states must be
// fresh (WT_ResetWorld). False with a message when the data file gives no lumps.
bool WT_LoadGameData(const std::string& archive, const std::string& dat, std::string& error,
                     const std::vector<std::string>& wads = {});

// Forgets what WT_LoadGameData set up: sound aliases and state names, the
// patch tables and values, the lump aliases, the level's music, the sound and
// music tables and the archive file system; nothing after runs without game
// data. The lump directory and
// the type tables are WT_ResetWorld's.
void WT_ShutDownGameData();
