/*
 * Keeps the high scores in one byte buffer laid out like the file, so a load or save moves it in a
 * single read or write. Loading starts from blank signed entries, reads the file over them, blanks
 * those whose SHA-1 check fails and sorts the rest. A new episode total that beats an entry
 * overwrites the lowest one, after which the table is signed, sorted and saved. Loading and
 * checking share a damage flag with saving, which then renames the old file before writing a new
 * one.
 */
#include "game/tz_scores.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_sha1.h"
#include "Base/m_stream.h"
#include "resources/m_lebytes.h"
#include "world/p_player.h"

namespace {

constexpr int32_t NAME_CHARS = 16;
constexpr int32_t SIGNED_BYTES = 31;  // the digest covers the check length too
constexpr int32_t CHECK_LENGTH = 20;

// Byte 0 is the name's length and the name fills 1..16. Episode, map and score are 32-bit
// little-endian, the skill is one byte, and the digest takes 31..50, which ends the 51-byte entry.
enum : int32_t { SE_NAME = 1, SE_EPISODE = 17, SE_MAP = 21, SE_SKILL = 25, SE_SCORE = 26, SE_CHECKLENGTH = 30 };

uint8_t table[SCORE_FILESIZE];
// The file read at start-up was damaged: it is set aside before the table is
// next written over it.
bool damagedfile = false;

std::string FileName() { return M_CDROMPath("Tarno.sco"); }

// No bounds check here: n must be 0..9.
uint8_t* Entry(int32_t n) { return table + n * SCORE_ENTRYSIZE; }
int32_t Score(int32_t n) { return GetLE32(Entry(n) + SE_SCORE); }

// Blank entries are signed as well, so that they pass the check when a saved table is loaded
// again.
void BlankTable() {
  std::memset(table, 0, sizeof table);
  for (int32_t n = 0; n < SCORE_ENTRIES; n++) TZ_SignScoreEntry(n);
}

// The length byte may come from a file, so it is capped at 16 to keep the name from running into
// the episode.
std::string EntryName(int32_t n) {
  const uint8_t* e = Entry(n);
  return std::string(reinterpret_cast<const char*>(e + SE_NAME), std::min<int32_t>(e[0], NAME_CHARS));
}

// The first place whose score the given one beats, 11 for none.
int32_t PlaceOf(int32_t score) {
  // The scan needs descending order, hence the sort. A tie ranks below its equals: against 500,
  // 300, 300, 100 a score of 300 takes place 4.
  TZ_SortScoreTable();
  for (int32_t n = 0; n < SCORE_ENTRIES; n++)
    if (Score(n) < score) return n + 1;
  return SCORE_ENTRIES + 1;
}

bool Rename(const std::string& from, const std::string& to) {
  return std::rename(I_NativePath(from).c_str(), I_NativePath(to).c_str()) == 0;
}

void KeepDamagedFile(const std::string& name) {
  damagedfile = false;
  const std::string kept = name + ".bad";
  if (IsFile(name) && Rename(name, kept)) I_Warning("TZ_LoadScoreTable(): Damaged score table kept as %s\r\n", kept);
}

}  // namespace

void TZ_SignScoreEntry(int32_t n) {
  uint8_t* e = Entry(n);
  // Must be set before hashing, because byte 30 is the last of the 31 signed bytes.
  e[SE_CHECKLENGTH] = CHECK_LENGTH;
  const std::string digest = SHA1BufferText(e, SIGNED_BYTES);
  std::memcpy(e + SIGNED_BYTES, digest.data(), CHECK_LENGTH);
}

void TZ_CheckScoreSha1(int32_t n) {
  uint8_t* e = Entry(n);
  const std::string digest = SHA1BufferText(e, SIGNED_BYTES);
  // A check of another length fails: the stored bytes end with the entry.
  if (e[SE_CHECKLENGTH] == CHECK_LENGTH && std::memcmp(e + SIGNED_BYTES, digest.data(), CHECK_LENGTH) == 0) return;
  // The warning comes before the wipe because it takes the player's name from the entry.
  I_Warning("TZ_CheckScoreSha1(): Score table #%d failed validation, score of player \"%s\" deleted\r\n", n, EntryName(n));
  std::memset(e, 0, SIGNED_BYTES);
  TZ_SignScoreEntry(n);
  damagedfile = true;
}

void TZ_SortScoreTable() {
  // Ten passes over neighbouring pairs are enough for any starting order. Equal scores are not
  // swapped, so the earlier entry stays ahead, and the digests move with their entries and stay
  // valid.
  for (int32_t pass = 0; pass < SCORE_ENTRIES; pass++)
    for (int32_t n = 0; n + 1 < SCORE_ENTRIES; n++)
      if (Score(n) < Score(n + 1)) std::swap_ranges(Entry(n), Entry(n + 1), Entry(n + 1));
}

void TZ_LoadScoreTable() {
  // Done first so that each early return below leaves a valid table in memory. A file that does
  // not exist is not counted as damage.
  BlankTable();
  damagedfile = false;
  const std::string name = FileName();
  if (!IsFile(name)) return;
  TFile file(name, 1);
  if (file.IOResult() != 0) {
    I_Warning("TZ_LoadScoreTable(): Could not read file %s for input\r\n", name);
    damagedfile = true;
    return;
  }
  if (file.Size() != SCORE_FILESIZE) {
    I_Warning("TZ_LoadScoreTable(): Invalid score table file %s\r\n", name);
    damagedfile = true;
    return;
  }
  const int32_t got = file.Read(table, SCORE_FILESIZE);
  if (got != SCORE_FILESIZE) {
    I_Warning("TZ_LoadScoreTable(): Read %d bytes instead of %d bytes\r\n", got, SCORE_FILESIZE);
    // A short read may have overwritten part of the table, so it is blanked once more.
    BlankTable();
    damagedfile = true;
    return;
  }
  // Checking comes before sorting, so that entries reset to score 0 sink below the positive ones.
  for (int32_t n = 0; n < SCORE_ENTRIES; n++) TZ_CheckScoreSha1(n);
  TZ_SortScoreTable();
}

// Written to a temporary file that replaces the table's only when complete,
// so a full disk or a crash never loses the entries already there.
void TZ_SaveScoreTable() {
  const std::string name = FileName();
  const std::string temporary = name + ".tmp";
  if (damagedfile) KeepDamagedFile(name);
  int32_t written = 0;
  {
    TFile file(temporary, 0);
    if (file.IOResult() != 0) {
      I_Warning("TZ_SaveScoreTable(): Could not open file %s for output\r\n", name);
      return;
    }
    TZ_SortScoreTable();
    for (int32_t n = 0; n < SCORE_ENTRIES; n++) TZ_SignScoreEntry(n);
    // The file object's scope ends right after this, so the file is closed before it is renamed or
    // deleted.
    written = file.Write(table, SCORE_FILESIZE);
  }
  if (written != SCORE_FILESIZE) {
    I_Warning("TZ_SaveScoreTable(): Wrote %d bytes instead of %d bytes\r\n", written, SCORE_FILESIZE);
    DeleteFileIfExists(temporary);
    return;
  }
  if (!Rename(temporary, name)) I_Warning("TZ_SaveScoreTable(): Could not replace %s, the table is in %s\r\n", name, temporary);
}

// Sums wrap in 32 bits: the records may come from a hostile savegame.
int32_t TZ_MapScore(const missionrating_t& r) {
  // Objective 100, kills 50, time 20, secrets 10 and flight 5 give 200 + 85 = 285.
  const uint32_t sum = 2u * static_cast<uint32_t>(r.objective) + static_cast<uint32_t>(r.kills) +
                       static_cast<uint32_t>(r.time) + static_cast<uint32_t>(r.secrets) + static_cast<uint32_t>(r.flight);
  return static_cast<int32_t>(sum);
}

int32_t TZ_ScoreTablePosition(const missionrating_t& record) {
  // A map score of 285 is ranked as 2565, as if nine maps had gone equally well.
  return PlaceOf(static_cast<int32_t>(9u * static_cast<uint32_t>(TZ_MapScore(record))));
}

void TZ_UpdateScoreTable(const player_t& player, int32_t episode, int32_t map, int32_t skill) {
  // The episode indexes the mission history below, so a number outside 1..3 must not get past this
  // line.
  if (episode < 1 || episode > 3 || map < 1 || map > 9) return;
  uint32_t sum = 0;
  // Adds up all the records held for the episode, not just the map completed now.
  for (const missionrating_t& record : player.missionhistory[episode - 1]) sum += static_cast<uint32_t>(TZ_MapScore(record));
  const int32_t total = static_cast<int32_t>(sum);
  const int32_t place = PlaceOf(total);
  if (place > SCORE_ENTRIES) return;
  ConsolePrintf("TZ_UpdateScoreTable(): Player \"%s\", achieved %s position in score table.\r\n", player.playername,
                TZ_PlaceWord(place));
  // PlaceOf has sorted the table, so the last entry is the lowest, and a total that earned a place
  // beats it.
  uint8_t* e = Entry(SCORE_ENTRIES - 1);
  // Clears what a longer old name would leave behind the new one; the digest bytes are rewritten
  // by the signing.
  std::memset(e, 0, SIGNED_BYTES);
  // A name of 16 characters or more fills the field without a terminator, so readers depend on the
  // length byte.
  const size_t length = strnlen(player.playername, NAME_CHARS);
  e[0] = static_cast<uint8_t>(length);
  std::memcpy(e + SE_NAME, player.playername, length);
  PutLE32(e + SE_EPISODE, episode);
  PutLE32(e + SE_MAP, map);
  e[SE_SKILL] = static_cast<uint8_t>(skill);
  PutLE32(e + SE_SCORE, total);
  TZ_SignScoreEntry(SCORE_ENTRIES - 1);
  TZ_SortScoreTable();
  TZ_SaveScoreTable();
}

std::optional<scoreentry_t> TZ_GetScoreEntry(int32_t n) {
  if (n < 0 || n >= SCORE_ENTRIES) return std::nullopt;
  const uint8_t* e = Entry(n);
  return scoreentry_t{EntryName(n), GetLE32(e + SE_EPISODE), GetLE32(e + SE_MAP), e[SE_SKILL], Score(n)};
}

const char* TZ_PlaceWord(int32_t place) {
  static const char* const words[SCORE_ENTRIES] = {"1st", "2nd", "3rd", "4th", "5th",
                                                   "6th", "7th", "8th", "9th", "10th"};
  return place >= 1 && place <= SCORE_ENTRIES ? words[place - 1] : "";
}

const uint8_t* TZ_ScoreTableBytes() { return table; }
