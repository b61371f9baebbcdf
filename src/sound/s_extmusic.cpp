/*
 * Finds a tracker module named after a music lump, registers it with the music player in place of
 * the lump and keeps its bytes for the next time. S_TryExternalMusic asks the cache first and then
 * tries one file per extension. The cache owns the loaded modules, but the zone may purge their
 * blocks, so a cached entry counts only while its data is set.
 */
#include "sound/s_extmusic.h"

#include <map>
#include <memory>
#include <string>

#include "Base/m_strings.h"
#include "Base/z_zone.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "sound/i_music.h"
#include "sound/s_music.h"

namespace {

// Upper-cased lump name to its module; ordered, so freeing runs the same way
// every time.
std::map<std::string, std::unique_ptr<TExternalMusicInfo>> cache;

constexpr const char* EXTENSIONS[] = {".MOD", ".S3M", ".IT", ".XM"};

void Register(musicinfo_t* music, const TExternalMusicInfo& info) {
  music->data = info.data;
  music->handle = I_RegisterSong(info.data, info.size);
}

}  // namespace

TExternalMusicInfo::TExternalMusicInfo(TDStream& stream) : size(stream.Size()) {
  stream.Seek(0, 0);
  Z_Malloc(size, ZONE_MUSIC, &data);
  stream.Read(data, size);
}

TExternalMusicInfo::~TExternalMusicInfo() {
  if (data) Z_Free(data);
}

void S_CreateExternalMusicCache() { cache.clear(); }

void S_FreeExternalMusicCache() { cache.clear(); }

bool S_IsExternalMusicData(const void* data) {
  for (const auto& [key, info] : cache)
    if (info->data == data) return true;
  return false;
}

bool S_TryExternalMusic(musicinfo_t* music) {
  if (music->lumpnum < 0) return false;
  const std::string key = UpperCaseAscii(char8tostring(W_GetNameForNum(music->lumpnum)));
  auto cached = cache.find(key);
  if (cached != cache.end()) {
    if (cached->second->data) {
      Register(music, *cached->second);
      return true;
    }
    // The zone took the block back.
    cache.erase(cached);
  }
  const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
  for (const char* extension : EXTENSIONS) {
    TPakStream stream(key + extension, "", folders, 2);
    if (!stream.IsOpen()) continue;
    auto info = std::make_unique<TExternalMusicInfo>(stream);
    Register(music, *info);
    // The zone clears data through the address of that field, so the object must stay where it was
    // made; moving the unique_ptr leaves it in place.
    cache[key] = std::move(info);
    return true;
  }
  return false;
}
