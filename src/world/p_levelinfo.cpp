/*
 * Keeps a linked list of zone-allocated map records, searched by name, with a new record pushed at
 * the head when none matches. Restarting the music goes through the same lookup, so it too adds a
 * record for a map that had none.
 */
#include "world/p_levelinfo.h"

#include <cstring>
#include <string>

#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "sound/s_music.h"
#include "world/g_flowstate.h"
#include "world/p_setup.h"

levelinfo_t* levelinfos = nullptr;

// Clearing the whole field first supplies the terminator: a 5-character text leaves four zero
// bytes behind it.
void P_SetLevelInfoName(char (&dest)[LEVELINFO_NAME_SIZE], std::string_view text) {
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, text.data(), std::min<size_t>(text.size(), LEVELINFO_NAME_SIZE - 1));
}

levelinfo_t* P_GetLevelInfo(std::string_view mapname) {
  std::string name = UpperCaseAscii(mapname.substr(0, LEVELINFO_NAME_SIZE - 1));
  // A name with a zero byte in it is kept only up to there, as the record does.
  name.resize(std::strlen(name.c_str()));
  for (levelinfo_t* info = levelinfos; info; info = info->next)
    if (name == info->mapname) return info;
  auto* info = static_cast<levelinfo_t*>(Z_Malloc(sizeof(levelinfo_t), ZONE_STATIC, nullptr));
  std::memset(info, 0, sizeof *info);
  P_SetLevelInfoName(info->mapname, name);
  info->next = levelinfos;
  levelinfos = info;
  return info;
}

void P_LevelInfoChangeMusic() {
  const levelinfo_t* info = P_GetLevelInfo(P_GetMapName(gameepisode, gamemap));
  const std::string music = TrimText(UpperCaseAscii(info->musicname));
  // A record created just now has an empty music name, and the music already playing goes on.
  if (music.empty()) return;
  const int32_t n = S_FindMusicByName(music);
  if (n > 0) S_ChangeMusic(n, true);
}

void P_ClearLevelInfos() {
  while (levelinfos) {
    // The link is read before the block that holds it is freed.
    levelinfo_t* next = levelinfos->next;
    Z_Free(levelinfos);
    levelinfos = next;
  }
}
