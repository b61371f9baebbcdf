// The MUSINFO lump: per map, numbered music tracks that music-changer objects
// switch to once the console player has stayed in their sector for 30 tics.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int32_t MAXMUSINFO = 1024;
constexpr int32_t MAXMUSINFOID = 64;
constexpr int32_t MUSINFO_NAME_SIZE = 9;  // 8 characters and the terminator
constexpr int32_t MUSICCHANGER_WAIT = 30;  // tics

// Editor numbers 14100 .. 14164 spawn a music changer with id number - 14100.
constexpr int32_t MUSICCHANGER_FIRST_EDNUM = 14100;
constexpr int32_t MUSICCHANGER_LAST_EDNUM = MUSICCHANGER_FIRST_EDNUM + MAXMUSINFOID;

struct musinfo_t {
  char mapname[MUSINFO_NAME_SIZE];
  int32_t id;  // 0 .. 64
  int32_t musicnum;
  char musicname[MUSINFO_NAME_SIZE];
};

// Start-up: reads the MUSINFO lump when there is one.
void P_InitMusInfo();
// Reads MUSINFO text into the table (what P_InitMusInfo does with the lump).
void P_ParseMusInfo(std::string_view text);
// Replaces the entry of the same map and id, else appends one.
void P_AddMusInfo(std::string_view map, int32_t id, std::string_view music);
// The music number of the map's id, -1 when none.
int32_t P_FindMusInfo(int32_t id, std::string_view map);
int32_t P_MusInfoCount();
const musinfo_t& P_MusInfoEntry(int32_t index);
// Empties the table.
void P_ClearMusInfo();
// Forgets what the level's music changers saw (each level set-up does).
void P_ClearMusicChangers();
