/*
 * Keeps one table of music entries and plays at most one of them at a time. A name or level number
 * becomes an entry index, S_ChangeMusic checks the index, and S_PlayMusicInfo stops the current
 * music, picks an MP3 file, a tracker module or the lump, registers it and starts it. These calls
 * share currentmusic, currentlooping and musicpaused; a currentmusic of 0 means that nothing
 * plays. The table is filled on first use by the calls that look entries up, and
 * S_GetMusicNumForName appends names it does not find.
 */
#include "sound/s_music.h"

#include <iterator>
#include <set>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "sound/i_mp3.h"
#include "sound/i_music.h"
#include "sound/i_sndconvert.h"
#include "sound/s_extmusic.h"

namespace {

constexpr int32_t BUILTIN_MUSIC_COUNT = 77;
constexpr int32_t INTRO_MUSIC = 38;

std::vector<musicinfo_t> musics;
int32_t currentmusic = 0;
bool currentlooping = false;
bool musicpaused = false;

// The tracks of the first three episodes the later episodes' maps play.
constexpr int32_t LATEEPISODETRACKS[9] = {22, 20, 21, 5, 16, 13, 15, 14, 9};

// Level tracks that also answer to the names of other levels.
struct othernames_t {
  int32_t entry;
  const char* names;
};
constexpr othernames_t LEVELOTHERNAMES[] = {
    {6, "e3m6"},  {7, "e2m5"},  {8, "e3m4"},  {9, "e3m9"},  {14, "e1m7"}, {16, "e3m7"},
    {18, "e3m1"}, {19, "e2m9"}, {22, "e1m8"}, {24, "e1m6"}, {25, "e2m7"}, {27, "e1m9"},
};

// The further tracks: 37, then 39 to 76.
const char* const EXTRATRACKS[] = {
    "title",  "victor", "menu",   "credit", "lobby",  "brief",  "debrf",  "score",  "ending", "finale",
    "space1", "space2", "space3", "space4", "space5", "space6", "space7", "space8", "battl1", "battl2",
    "battl3", "battl4", "calm1",  "calm2",  "calm3",  "calm4",  "chase1", "chase2", "chase3", "alarm",
    "base1",  "base2",  "base3",  "base4",  "depth1", "depth2", "depth3", "void1",  "void2",
};
static_assert(std::size(EXTRATRACKS) == BUILTIN_MUSIC_COUNT - INTRO_MUSIC);

void FillBuiltins() {
  // Entries are handed out by address: the table never moves.
  musics.reserve(MAXMUSICENTRIES + 1);
  musics.assign(BUILTIN_MUSIC_COUNT, musicinfo_t{});
  for (int32_t episode = 1; episode <= 3; episode++)
    for (int32_t map = 1; map <= 9; map++)
      musics[(episode - 1) * 9 + map].name = "e" + IntToText(episode) + "m" + IntToText(map);
  // The fourth episode plays tracks of the first three.
  for (int32_t map = 1; map <= 9; map++) {
    // Map 1 gives entry 28 the name of entry 22, "e3m4", and the MP3 name "e4m1", so its own MP3
    // file is tried before that of the shared track.
    musics[27 + map].name = musics[LATEEPISODETRACKS[map - 1]].name;
    musics[27 + map].mp3name = "e4m" + IntToText(map);
  }
  for (const othernames_t& o : LEVELOTHERNAMES) musics[o.entry].othernames = o.names;
  musics[INTRO_MUSIC].name = "intro";
  musics[INTRO_MUSIC - 1].name = EXTRATRACKS[0];
  for (size_t i = 1; i < std::size(EXTRATRACKS); i++) musics[INTRO_MUSIC + i].name = EXTRATRACKS[i];
}

void EnsureTable() {
  if (musics.empty()) FillBuiltins();
}

// Lump names are 8 characters; longer texts are cut.
int32_t CheckLump(const std::string& name) { return W_CheckNumForName(name.substr(0, 8)); }

// A built-in entry's lump, found once: "D_" + name, "D_" + other names, name,
// other names. Lump 0 counts as not found, so the next name is tried.
void LookUpLump(musicinfo_t& music) {
  const std::string candidates[] = {"D_" + music.name, "D_" + music.othernames, music.name, music.othernames};
  for (const std::string& candidate : candidates) {
    // When no candidate gives a lump above 0, the result of the last one stays in lumpnum; a -1
    // there keeps S_PlayMusicInfo from searching again.
    music.lumpnum = CheckLump(candidate);
    if (music.lumpnum > 0) return;
  }
}

// The lump cache may have been released while the music played.
bool DataStillHeld(const musicinfo_t& music) {
  if (!music.data) return false;
  // A module's block belongs to the external cache and a lump's to the lump cache; S_StopMusic may
  // retag the block only if one of them still has this address.
  return S_IsExternalMusicData(music.data) || W_CachedLump(music.lumpnum) == music.data;
}

}  // namespace

void S_InitMusicTable() {
  // The old table is still needed here: S_StopMusic indexes it by currentmusic, and
  // S_FreeMusicStreams must see the stream pointers before FillBuiltins overwrites them.
  S_StopMusic();
  S_FreeMusicStreams();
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

musicinfo_t* S_GetMusicInfo(int32_t n) {
  EnsureTable();
  return n >= 0 && n < S_MusicCount() ? &musics[n] : nullptr;
}

bool S_IsMusicStream(const TDStream* stream) {
  if (!stream) return false;
  for (const musicinfo_t& music : musics)
    if (music.mp3stream == stream) return true;
  return false;
}

void S_FreeMusicStreams() {
  std::set<TDStream*> streams;
  for (musicinfo_t& music : musics) {
    if (music.mp3stream) streams.insert(music.mp3stream);
    music.mp3stream = nullptr;
  }
  for (TDStream* stream : streams) delete stream;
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
  // Nine digits always fit an int32_t. A number past the table is no error but goes on as a name,
  // so with 77 entries "80" is searched for and then added.
  if (IsDigitsText(name) && name.size() < 10) {
    const int32_t n = TextToIntDef(name, -1);
    if (n >= 0 && n < count) return n;
  }
  if (name.empty()) {
    I_Warning("S_GetMusicNumForName(): No music name specified, using default");
    return 0;
  }
  std::string upper = UpperCaseAscii(name);
  // The first match wins: entries 22 and 28 are both named "e3m4", so the name gives 22, and the
  // fourth episode's entry is reached by its number.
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
  musicinfo_t entry;
  entry.name = upper;
  entry.lumpnum = W_CheckNumForName("D_" + upper);
  // A lump found here is not looked up again, and a -1 stays too, since S_PlayMusicInfo searches
  // only for entries whose lumpnum is 0.
  if (entry.lumpnum < 0) entry.lumpnum = W_CheckNumForName(upper);
  musics.push_back(entry);
  return count;
}

int32_t S_LevelMusicNumber(int32_t episode, int32_t map) {
  // Nine tracks per episode: episode 2, map 3 gives 12 and episode 4, map 1 gives 28. From episode
  // 5 on, map 1 gives 22 and a map outside 1..9 gives 1. This formula checks no range, so the
  // caller has to test the result.
  if (episode < 5) return (episode - 1) * 9 + map;
  return map >= 1 && map <= 9 ? LATEEPISODETRACKS[map - 1] : 1;
}

void S_ChangeMusic(int32_t n, bool looping) {
  EnsureTable();
  if (n < 1 || n >= S_MusicCount()) I_Error("S_ChangeMusic(): Bad music number %d", n);
  // Comparing names as well lets a track go on under another index: changing from entry 22 to 28
  // restarts nothing, and the looping flag of the running music stays as it was.
  if (n == currentmusic || (currentmusic > 0 && musics[n].name == musics[currentmusic].name)) return;
  S_PlayMusicInfo(&musics[n], looping);
}

std::vector<std::string> S_SplitMusicNames(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : text) {
    if (c == ' ' || c == ',') {
      if (!piece.empty()) pieces.push_back(UpperCaseAscii(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(UpperCaseAscii(piece));
  return pieces;
}

TDStream* S_OpenMusicMP3(const musicinfo_t& music) {
  std::vector<std::string> names;
  // The order is the preference: entry 28 tries e4m1, D_e4m1, e3m4 and D_e3m4, then any other
  // names. The caller owns the stream returned.
  if (!music.mp3name.empty()) names.insert(names.end(), {music.mp3name, "D_" + music.mp3name});
  names.insert(names.end(), {music.name, "D_" + music.name});
  for (const std::string& piece : S_SplitMusicNames(music.othernames)) names.insert(names.end(), {piece, "D_" + piece});
  for (const std::string& name : names)
    if (auto stream = I_OpenSoundFile(name + ".mp3", preferemp3namesingamedirectory, "MUSIC")) return stream.release();
  return nullptr;
}

void S_PlayMusicInfo(musicinfo_t* music, bool looping) {
  // This must come first: it releases the data and stream of the music that plays, which is this
  // same entry when a changed setting restarts it.
  S_StopMusic();
  if (music->lumpnum == 0) LookUpLump(*music);
  if (usemp3 && !music->mp3stream) music->mp3stream = S_OpenMusicMP3(*music);
  if (usemp3 && music->mp3stream) {
    // Registered with its own size, so an entry without a lump plays too.
    Z_Malloc(MP3DESCRIPTORSIZE, ZONE_MUSIC, &music->data);
    I_MakeMP3Descriptor(music->data, music->mp3stream);
    music->handle = I_RegisterSong(music->data, MP3DESCRIPTORSIZE);
  } else if (!S_TryExternalMusic(music)) {
    if (music->lumpnum < 0) {
      // A map without its music plays on in silence.
      I_Warning("W_GetNumForName(): %s not found!\r\n", "D_" + UpperCaseAscii(music->name));
    } else {
      music->data = W_CacheLumpNum(music->lumpnum, ZONE_MUSIC);
      music->handle = I_RegisterSong(music->data, W_LumpLength(music->lumpnum));
    }
  }
  I_PlaySong(static_cast<registeredsong_t*>(music->handle), looping);
  // The index comes from the entry's address, so music must point into the table, as the pointers
  // from S_GetMusicInfo do.
  currentmusic = static_cast<int32_t>(music - musics.data());
  currentlooping = looping;
}

void S_StopMusic() {
  if (currentmusic <= 0) return;
  musicinfo_t& music = musics[currentmusic];
  if (musicpaused) I_ResumeMusicPlayer();
  I_UnRegisterSong(static_cast<registeredsong_t*>(music.handle));
  if (music.mp3stream) {
    // The player's thread has ended with the unregistration.
    delete music.mp3stream;
    music.mp3stream = nullptr;
    // The MP3 descriptor was allocated for this play alone and is freed, unlike lump and module
    // blocks, which stay cached.
    if (music.data) Z_Free(music.data);
  } else if (DataStillHeld(music)) {
    // Kept until the zone needs the memory; the players work on copies.
    Z_ChangeTag(music.data, ZONE_CACHE);
  }
  music.data = nullptr;
  music.handle = nullptr;
  currentmusic = 0;
}

void S_PlayMusicOnce(int32_t n) { S_ChangeMusic(n, false); }

void S_PauseMusic() {
  if (currentmusic <= 0 || musicpaused) return;
  I_PauseMusicPlayer();
  musicpaused = true;
}

void S_ResumeMusic() {
  if (currentmusic <= 0 || !musicpaused) return;
  I_ResumeMusicPlayer();
  musicpaused = false;
}

void S_ClearMusicPaused() { musicpaused = false; }
bool S_MusicPaused() { return musicpaused; }

int32_t S_CurrentMusic() { return currentmusic; }
bool S_CurrentMusicLooping() { return currentlooping; }
