// The lump directory: every lump of every added file, numbered in the order
// the files were added. When several lumps share a name the highest number
// wins, so later files override earlier ones. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_stream.h"
#include "resources/w_names.h"

// Namespace bit values of the marker pairs; 0 as a mask means any namespace.
constexpr int32_t WNS_FLATS = 2;
constexpr int32_t WNS_SPRITES = 4;
constexpr int32_t WNS_PATCHES = 8;
constexpr int32_t WNS_VOXELS = 16;
constexpr int32_t WNS_HIRES = 32;

constexpr int32_t LUMPHASHSIZE = 16384;
// Read cache of the files the lumps are read from.
constexpr int32_t W_READCACHE = 65535;

struct lumpinfo_t {
  // Shared by the lumps of one file and kept alive by them, so a file replaced
  // at run time never leaves older records reading a released stream. Nil for
  // the reloadable file, which is reopened for every read.
  std::shared_ptr<TDStream> stream;
  int32_t position = 0;
  int32_t size = 0;
  int32_t nspace = 0;  // namespace bits, set by W_InitLumpHash
  name8_t name;
};

struct lumphash_t {
  name8_t name;
  int32_t lump = -1;
};

// The directory; numlumps == lumpinfo.size(). Numbers are stable, addresses
// of records are not.
extern std::vector<lumpinfo_t> lumpinfo;
extern int32_t numlumps;
// Empty until the first W_InitLumpHash; then LUMPHASHSIZE buckets, each holding
// the highest-numbered lump whose name falls into it.
extern std::vector<lumphash_t> lumphash;

// Where a name the directory does not hold goes next: the alias table
// installs its look-up here. Nil answers -1.
using TLumpAliasLookup = int32_t (*)(std::string_view name);
extern TLumpAliasLookup W_LumpAliasHook;
int32_t W_CheckAlias(std::string_view name);

// The namespace counter (1 flats, 2 sprites, 3 patches, 4 voxels, 5 hires) of
// an upper-case marker lump name of the 38 pairs, and whether it starts the
// pair; 0 for any other name.
int32_t W_MarkerNamespace(const name8_t& name, bool& start);

// The bucket of a name.
int32_t W_LumpHashBucket(const name8_t& name);

// Rebuilds namespace bits, the hash and the per-name index; prints
// "W_InitLumpHash: Hash table indexed %d out of %d lumps.".
void W_InitLumpHash();
// Drops the hash and the index; lookups then search the directory linearly.
void W_ClearLumpHash();

// The highest-numbered lump with the name whose namespace bits meet mask (0:
// any); names longer than 8 characters go to the alias look-up alone. -1 when
// absent.
int32_t W_CheckNumForName(std::string_view name, int32_t mask = 0);
// Absence is fatal: "W_GetNumForName(): %s not found!".
int32_t W_GetNumForName(std::string_view name, int32_t mask = 0);
// The lowest-numbered lump with the name; no namespaces, no aliases.
int32_t W_CheckFirstNumForName(std::string_view name);
int32_t W_GetFirstNumForName(std::string_view name);
// The highest-numbered lump with the name in [first, last]; no aliases.
int32_t W_CheckNumForNameRange(std::string_view name, int32_t first, int32_t last);

int32_t W_NumLumps();
// An empty name out of range.
name8_t W_GetNameForNum(int32_t lump);

int32_t W_LumpLength(int32_t lump);
// Reads the whole lump into dest (W_LumpLength bytes).
void W_ReadLump(int32_t lump, void* dest);
// The zone copy of the lump, owned by its cache slot: the zone clears the slot
// when it frees the block. A cached lump only changes its tag.
void* W_CacheLumpNum(int32_t lump, int32_t tag);
void* W_CacheLumpName(std::string_view name, int32_t tag, int32_t mask = 0);
// The lump's bytes as text with NUL bytes turned into blanks; "" for lump < 0.
std::string W_TextLumpNum(int32_t lump);
std::string W_TextLumpName(std::string_view name);

// The cached copy of a lump, nil when there is none.
void* W_CachedLump(int32_t lump);
// Frees the cached copy of a lump, if any.
void W_FreeCachedLump(int32_t lump);
// Makes sure there are cache slots for lumps 0..count-1. Slots never move,
// so the zone's owner pointers stay valid as the directory grows.
void W_EnsureCacheSlots(int32_t count);
// Frees every cached lump and drops the slots.
void W_ReleaseLumpCache();

// The name of the reloadable file ("" when none), its first lump and the
// number of lumps it received.
extern std::string reloadname;
extern int32_t reloadlump;
extern int32_t reloadcount;

// Frees the runtime-load queue and list with their streams, every cached lump,
// the directory and the hash; the directory is empty afterwards.
void W_ShutDown();
