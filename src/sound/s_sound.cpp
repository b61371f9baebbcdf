/*
 * Starts the sound layer, keeps the two volumes in range, loads a level's sounds and starts its
 * music. S_Init makes the channels that S_StartLevel later stops, and it adds the console
 * commands, which show or change a setting; usemp3 and miditempo also restart the music when their
 * value changes. What the level contains comes through S_WorldView, and the code here copes with
 * that being nil.
 */
#include "sound/s_sound.h"

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_defaults.h"
#include "Base/m_numtext.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "sound/i_sfxdata.h"
#include "sound/i_sound.h"
#include "sound/s_extmusic.h"
#include "sound/s_channels.h"
#include "sound/s_music.h"
#include "sound/s_sfx.h"
#include "sound/s_worldview.h"

namespace {

constexpr int32_t MAXVOLUME = 15;
constexpr int32_t DEFAULTMUSICVOLUME = 8;

const char* BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

// The music that plays starts again from its beginning, as the new setting says.
void RestartMusic() {
  const int32_t current = S_CurrentMusic();
  // Both arguments are read before S_PlayMusicInfo stops the music and sets the current entry to
  // 0, so the same entry starts again.
  if (current > 0) S_PlayMusicInfo(S_GetMusicInfo(current), S_CurrentMusicLooping());
}

void CmdUseMp3(const std::string& parm, const std::string&) {
  if (!parm.empty()) {
    const bool value = C_ParseBool(parm, usemp3);
    const bool changed = value != usemp3;
    // The setting must change before the restart, because S_PlayMusicInfo reads usemp3 to choose
    // what to play.
    usemp3 = value;
    if (changed) RestartMusic();
  }
  ConsolePrintf("Current setting: usemp3 = %s.\r\n", BoolText(usemp3));
}

void CmdUseExternalWav(const std::string& parm, const std::string&) {
  if (!parm.empty()) I_SetUseExternalWav(C_ParseBool(parm, useexternalwav));
  ConsolePrintf("Current setting: useexternalwav = %s.\r\n", BoolText(useexternalwav));
}

void CmdMidiTempo(const std::string& parm, const std::string&) {
  if (!parm.empty()) {
    // Text that is no number becomes 0 and is refused like any value out of range.
    const int32_t value = TextToIntDef(parm, 0);
    if (value < 1 || value > 255) {
      ConsolePrint("Specify an integer number in [1..255]\r\n");
      return;
    }
    const bool changed = value != miditempo;
    miditempo = value;
    if (changed) RestartMusic();
  }
  ConsolePrintf("Current setting: miditempo = %d\r\n", miditempo);
}

void AddCommand(const char* name, TCmdHandler handler) {
  if (!C_CmdExists(name)) C_AddCmd(name, handler);
}

// One byte per sound number, filled only while S_PrecacheSounds runs; it is at file scope because
// the precache callback is handed nothing but a number.
std::vector<uint8_t> marked;

void MarkSoundUsed(int32_t sfx) {
  if (sfx > 0 && sfx < static_cast<int32_t>(marked.size())) marked[static_cast<size_t>(sfx)] = 1;
}

}  // namespace

void S_Init(int32_t sfxvolume, int32_t musicvolume) {
  ConsolePrintf("S_Init: default sfx volume %d\r\n", sfxvolume);
  S_CreateExternalMusicCache();
  S_SetSfxVolume(sfxvolume);
  S_SetMusicVolume(musicvolume);
  S_InitChannels();
  S_ClearMusicPaused();
  for (sfxinfo_t& sfx : S_SfxTable) {
    sfx.lumpnum = -1;
    sfx.usefulness = -1;
    sfx.reportedmissing = false;
  }
  AddCommand("usemp3", CmdUseMp3);
  AddCommand("useexternalwav", CmdUseExternalWav);
  AddCommand("miditempo", CmdMidiTempo);
}

void S_SetSfxVolume(int32_t volume) {
  if (volume < 0 || volume > MAXVOLUME) {
    I_Warning("S_SetSfxVolume(): Attempt to set sfx volume at %d\r\n", volume);
    volume = MAXVOLUME;
  }
  sfx_volume = volume;
}

void S_SetMusicVolume(int32_t volume) {
  if (volume < 0 || volume > MAXVOLUME) {
    I_DevParmError("S_SetMusicVolume(): Attempt to set music volume at %d\r\n", volume);
    volume = DEFAULTMUSICVOLUME;
  }
  I_SetMusicPlayerVolume(volume);
  music_volume = volume;
}

void S_PrecacheSounds() {
  ConsolePrint("S_PrecacheSounds()\r\n");
  marked.assign(static_cast<size_t>(S_SfxCount), 0);
  if (S_WorldView) S_WorldView->precache(MarkSoundUsed);
  int64_t total = 0;
  for (int32_t i = 1; i < S_SfxCount; i++) {
    if (!marked[static_cast<size_t>(i)]) continue;
    const int32_t lump = I_FindSfxLump(S_SfxTable[i]);
    if (lump < 0) continue;
    W_CacheLumpNum(lump, ZONE_SOUND);
    total += W_LumpLength(lump);
  }
  ConsolePrintf("%6d KB memory usage for sound cache\r\n", static_cast<int32_t>(total / 1024));
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<uint8_t>().swap(marked);
}

void S_StartLevel() {
  S_StopAllChannels();
  S_ClearMusicPaused();
  const int32_t episode = S_WorldView ? S_WorldView->episode() : 1;
  const int32_t map = S_WorldView ? S_WorldView->map() : 1;
  // A level number past the music table (a test map's) plays on in silence.
  const int32_t music = S_LevelMusicNumber(episode, map);
  // The range has to be tested here, since S_ChangeMusic treats a bad number as fatal: episode 4,
  // map 60 gives 87, past the 77 built-in entries. A level whose track has the name of the current
  // one lets it play on.
  if (music >= 1 && music < S_MusicCount()) S_ChangeMusic(music, true);
}
