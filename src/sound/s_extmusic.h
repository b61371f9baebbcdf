// Tracker module files that stand in for music lumps: D_E1M1.MOD, .S3M, .IT
// or .XM in a game directory replaces the lump D_E1M1. Each file is read
// whole once and kept, by lump name, while the zone leaves its block alone.
#pragma once

#include <cstdint>

#include "Base/m_stream.h"

struct musicinfo_t;

class TExternalMusicInfo {
 public:
  // The whole stream in a music block whose owner is data, so a purge
  // clears it.
  explicit TExternalMusicInfo(TDStream& stream);
  ~TExternalMusicInfo();
  TExternalMusicInfo(const TExternalMusicInfo&) = delete;
  TExternalMusicInfo& operator=(const TExternalMusicInfo&) = delete;

  void* data = nullptr;
  int32_t size = 0;
};

// Makes the empty cache (sound start-up).
void S_CreateExternalMusicCache();
// Frees every cached module and the cache (sound shut-down).
void S_FreeExternalMusicCache();
// Whether data is a cached module's block.
bool S_IsExternalMusicData(const void* data);
// Registers the module that replaces the entry's lump, setting the entry's
// data and handle; false when there is none (or the entry has no lump).
bool S_TryExternalMusic(musicinfo_t* music);
