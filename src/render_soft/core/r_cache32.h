// The 32-bit caches' common part: the wall column hash table (8192 buckets of
// 16 entries), the hit statistics with their console commands, and the
// start-up, reset, clear and shut-down of both the wall and the flat cache.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct wallcacheentry_t {
  uint32_t* texels = nullptr;  // capacity + 1: a guard texel after the column
  int32_t capacity = 0;
  int32_t stamp = 0;  // gametic of the last use
};

constexpr int32_t WALLCACHEBUCKETS = 8192;
constexpr int32_t WALLCACHESLOTS = 16;
// The keys sit together, one cache line, so that a search reads no entry.
struct wallcachebucket_t {
  std::array<int32_t, WALLCACHESLOTS> keys;  // -1: empty, or free for reuse after a reset
  std::array<wallcacheentry_t*, WALLCACHESLOTS> entries;
  wallcachebucket_t() {
    keys.fill(-1);
    entries.fill(nullptr);
  }
};

struct TCacheStats32 {
  int64_t columntotal = 0;
  int64_t columnmisses = 0;
  int64_t flattotal = 0;
  int64_t flatmisses = 0;
};
extern TCacheStats32 CacheStats32;

int32_t R_WallCacheBucket(int32_t texture, int32_t column, int32_t fraction);
int32_t R_WallCacheKey(int32_t texture, int32_t column, int32_t fraction);

// The slot a key takes in its bucket: the one holding it (hit), else the
// first empty or reset one, else the last one, whose column is replaced; the
// key is the slot's, set once its column is filled.
struct TWallCacheSlot {
  wallcacheentry_t*& entry;
  int32_t& key;
  bool hit;
};
TWallCacheSlot R_FindWallCacheSlot(int32_t bucket, int32_t key);
// The entry the slot holds, made when missing, ready for a new column of n
// texels; a slot used in this tic first lets queued wall batches finish
// (they may still read its texels).
wallcacheentry_t& R_RefillWallCacheSlot(wallcacheentry_t*& entry, int32_t n);

void R_Init32Cache();
// Every column and flat is stale; memory and external pictures stay.
void R_Reset32Cache();
// Frees everything, external pictures included.
void R_Clear32Cache();
void R_ShutDown32Cache();

void R_CmdCacheHit(const std::string& unused1, const std::string& unused2);
void R_CmdResetCacheHit(const std::string& unused1, const std::string& unused2);
