#include "sound/s_music.h"

#include <vector>

#include "Base/i_error.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t BUILTIN_MUSIC_COUNT = 77;
constexpr int32_t INTRO_MUSIC = 38;

struct musicentry_t {
  std::string name;
  int32_t lumpnum = 0;
};

std::vector<musicentry_t> musics;
int32_t currentmusic = 0;
bool currentlooping = false;
bool musicpaused = false;

// The tracks of the first three episodes the later episodes' maps play.
constexpr int32_t LATEEPISODETRACKS[9] = {22, 20, 21, 5, 16, 13, 15, 14, 9};

void FillBuiltins() {
  musics.assign(BUILTIN_MUSIC_COUNT, musicentry_t{});
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t map = 1; map <= 9; map++)
      musics[(episode - 1) * 9 + map].name = "e" + IntToText(episode) + "m" + IntToText(map);
  // The fourth episode plays tracks of the first three.
  for (int32_t map = 1; map <= 9; map++) musics[27 + map].name = musics[LATEEPISODETRACKS[map - 1]].name;
  musics[INTRO_MUSIC].name = "intro";
}

void EnsureTable() {
  if (musics.empty()) FillBuiltins();
}

}  // namespace

void S_InitMusicTable() {
  FillBuiltins();
  currentmusic = 0;
  currentlooping = false;
  musicpaused = false;
}

int32_t S_MusicCount() {
  EnsureTable();
  return static_cast<int32_t>(musics.size());
}

std::string S_GetMusicName(int32_t n) {
  EnsureTable();
  if (n < 0 || n >= S_MusicCount()) return {};
  return musics[n].name;
}

int32_t S_FindMusicByName(std::string_view name) {
  EnsureTable();
  const std::string upper = UpperCaseAscii(name);
  for (int32_t i = 0; i < S_MusicCount(); i++)
    if (!musics[i].name.empty() && UpperCaseAscii(musics[i].name) == upper) return i;
  return -1;
}

int32_t S_GetMusicNumForName(std::string_view name) {
  EnsureTable();
  const int32_t count = S_MusicCount();
  if (IsDigitsText(name) && name.size() < 10) {
    const int32_t n = TextToIntDef(name, -1);
    if (n >= 0 && n < count) return n;
  }
  if (name.empty()) {
    I_Warning("S_GetMusicNumForName(): No music name specified, using default");
    return 0;
  }
  std::string upper = UpperCaseAscii(name);
  for (int32_t i = 1; i < count; i++) {
    const std::string entry = UpperCaseAscii(musics[i].name);
    if (entry.empty()) continue;
    if (entry == upper || "D_" + entry == upper) return i;
  }
  if (count >= MAXMUSICENTRIES) {
    I_Warning("S_GetMusicNumForName(): Can not add \"%s\" music, limit of %d music lumps exceeded", name, count);
    return 0;
  }
  if (TextStartsWith("D_", upper)) upper.erase(0, 2);
  if (upper.empty()) {
    I_Warning("S_GetMusicNumForName(): No sound name specified, using default");
    return 0;
  }
  musicentry_t entry;
  entry.name = upper;
  entry.lumpnum = W_CheckNumForName("D_" + upper);
  if (entry.lumpnum < 0) entry.lumpnum = W_CheckNumForName(upper);
  musics.push_back(entry);
  return count;
}

int32_t S_LevelMusicNumber(int32_t episode, int32_t map) {
  if (episode < 5) return (episode - 1) * 9 + map;
  return map >= 1 && map <= 9 ? LATEEPISODETRACKS[map - 1] : 1;
}

void S_ChangeMusic(int32_t n, bool looping) {
  EnsureTable();
  if (n < 1 || n >= S_MusicCount()) I_Error("S_ChangeMusic(): Bad music number %d", n);
  if (n == currentmusic || (currentmusic > 0 && musics[n].name == musics[currentmusic].name)) return;
  currentmusic = n;
  currentlooping = looping;
}

void S_PlayMusicOnce(int32_t n) { S_ChangeMusic(n, false); }

void S_PauseMusic() { musicpaused = true; }
void S_ResumeMusic() { musicpaused = false; }
bool S_MusicPaused() { return musicpaused; }

int32_t S_CurrentMusic() { return currentmusic; }
bool S_CurrentMusicLooping() { return currentlooping; }
