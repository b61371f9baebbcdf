// The top-ten score table: ten signed 51-byte entries kept sorted by score
// in memory and in "Tarno.sco".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct missionrating_t;
struct player_t;

constexpr int32_t SCORE_ENTRIES = 10;
constexpr int32_t SCORE_ENTRYSIZE = 51;
constexpr int32_t SCORE_FILESIZE = SCORE_ENTRIES * SCORE_ENTRYSIZE;

struct scoreentry_t {
  std::string name;
  int32_t episode;
  int32_t map;
  int32_t skill;
  int32_t score;
};

// Start-up and shut-down steps; the table is also written after every result
// that enters it.
void TZ_LoadScoreTable();
void TZ_SaveScoreTable();
// The console player's episode total after a completed level, outside
// network games and demo playback.
void TZ_UpdateScoreTable(const player_t& player, int32_t episode, int32_t map, int32_t skill);
// The place (1..10) nine times the record's score would take, 11 for none.
int32_t TZ_ScoreTablePosition(const missionrating_t& record);
int32_t TZ_MapScore(const missionrating_t& record);
// Entry n of 0..9, none for other numbers.
std::optional<scoreentry_t> TZ_GetScoreEntry(int32_t n);
void TZ_CheckScoreSha1(int32_t n);
void TZ_SignScoreEntry(int32_t n);
void TZ_SortScoreTable();
// "1st" .. "10th" for the places 1..10.
const char* TZ_PlaceWord(int32_t place);
// The 510 bytes of the table as they are in memory.
const uint8_t* TZ_ScoreTableBytes();
