// The music name table and the music changes the game asks for. The table's
// entry 0 is the default (no music); the built-in entries follow the levels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"

constexpr int32_t MAXMUSICENTRIES = 1100;

struct musicinfo_t {
  std::string name;  // the lump name without "D_"
  std::string mp3name;
  // Further names, apart by blanks or commas, tried for lumps and MP3 files.
  std::string othernames;
  // 0: not looked up yet (built-in entries); -1: none found.
  int32_t lumpnum = 0;
  void* data = nullptr;
  void* handle = nullptr;
  TDStream* mp3stream = nullptr;  // the opened MP3 file while it plays
};

// The entry of a name, with or without "D_", or of a decimal entry number;
// a name not yet in the table gets a new entry. 0 with a warning for an
// empty name or a full table.
int32_t S_GetMusicNumForName(std::string_view name);
int32_t S_MusicCount();
// The entry's name as the table holds it; empty outside the table.
std::string S_GetMusicName(int32_t n);
// The entry, nil outside the table.
musicinfo_t* S_GetMusicInfo(int32_t n);
// Whether some entry holds this MP3 stream.
bool S_IsMusicStream(const TDStream* stream);
// Frees every entry's MP3 stream once, however many entries share it.
void S_FreeMusicStreams();
// The first entry named so without regard to case, or -1.
int32_t S_FindMusicByName(std::string_view name);
// The default music of an episode and map.
int32_t S_LevelMusicNumber(int32_t episode, int32_t map);

// Starts entry n unless it, or an entry of the same name, is playing; a
// number outside 1 .. count - 1 is fatal.
void S_ChangeMusic(int32_t n, bool looping);
// The entry playing and whether it loops; 0 when none is.
int32_t S_CurrentMusic();
bool S_CurrentMusicLooping();

// Back to the built-in entries and no current music (start-up and tests).
void S_InitMusicTable();

// Starts the entry's music from its beginning: with `usemp3` its MP3 file,
// else an external module named after its lump, else the lump. An entry without a lump warns and plays
// nothing.
void S_PlayMusicInfo(musicinfo_t* music, bool looping);
// Unregisters the current music (resuming a paused player first) and makes
// its data purgeable; the paused flag stays.
void S_StopMusic();

// The text split at blanks and commas, each piece upper-cased, empty ones
// dropped.
std::vector<std::string> S_SplitMusicNames(std::string_view text);
// The entry's MP3 file, the first candidate that opens; nil when none.
TDStream* S_OpenMusicMP3(const musicinfo_t& music);

// Starts entry n without looping.
void S_PlayMusicOnce(int32_t n);
// Pause and resume of the current music.
void S_PauseMusic();
void S_ResumeMusic();
// Level set-up: the next music starts unpaused.
void S_ClearMusicPaused();
bool S_MusicPaused();
