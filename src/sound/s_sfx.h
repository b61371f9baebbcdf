// The sound name table. Sound numbers index it and are what map-object
// types, patches and saved states store, so the built-in entries keep their
// places; names the data asks for are appended as they come.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Base/m_lists.h"

constexpr int32_t NUMBUILTINSFX = 117;
constexpr int32_t MAXSFXENTRIES = 1140;

struct sfxinfo_t {
  std::string name;  // without the "DS" lump prefix; compared without case
  std::string alias;
  bool singularity = false;
  int32_t priority = 0;
  sfxinfo_t* link = nullptr;
  int32_t pitch = -1;
  int32_t volume = -1;
  void* data = nullptr;  // the samples, a zone block that owns this field
  int32_t usefulness = 0;
  int32_t lumpnum = -1;
  // Its lump was missing and said so once: a sound asked for again and again
  // does not flood the log.
  bool reportedmissing = false;
  // Several entries may share one list.
  TDNumberList* randomlist = nullptr;
};

// One slot more than can be used: the last stays empty.
extern sfxinfo_t S_SfxTable[MAXSFXENTRIES + 1];
extern int32_t S_SfxCount;

// Where a sound name goes before the table is searched: the SNDINFO aliases
// install their look-up here. Nil: names pass unchanged.
using TSoundAliasLookup = std::string (*)(std::string_view name);
extern TSoundAliasLookup S_SoundAliasHook;

// Frees what the entries hold and puts the built-in entries back (start-up
// and tests).
void S_InitSfxTable();
