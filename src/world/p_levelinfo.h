// One record per map, created on first use, that remembers the map's current
// music across savegames.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t LEVELINFO_NAME_SIZE = 9;  // 8 characters and the terminator

struct levelinfo_t {
  char mapname[LEVELINFO_NAME_SIZE];
  char musicname[LEVELINFO_NAME_SIZE];
  char name2[LEVELINFO_NAME_SIZE];  // cleared at a new game, kept in savegames
  levelinfo_t* next;
};

// Newest first.
extern levelinfo_t* levelinfos;

// The record of the upper-cased name (cut to 8), created empty when missing.
levelinfo_t* P_GetLevelInfo(std::string_view mapname);
// After a savegame is loaded: restarts the music stored for the current map.
void P_LevelInfoChangeMusic();
// Frees every record (start of a fresh program state; tests).
void P_ClearLevelInfos();

// Copies at most 8 characters of text into a record name.
void P_SetLevelInfoName(char (&dest)[LEVELINFO_NAME_SIZE], std::string_view text);
