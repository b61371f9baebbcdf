/*
 * Manages the hash table of 32-bit wall columns and passes start-up, reset and clearing on to the
 * flat cache. A caller turns texture, column and fraction into a bucket and a key, finds the slot
 * and, on a miss, refills its entry and then stores the key. Resetting forgets the keys but keeps
 * the memory for reuse, while clearing frees it. The console commands print and zero the shared
 * hit counters.
 */
#include "render_soft/core/r_cache32.h"

#include <algorithm>

#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_data_textures.h"
#include "render_soft/core/r_flatcache32.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_wallbatches32.h"
#include "resources/t_texture.h"

TCacheStats32 CacheStats32;

namespace {

// A bucket is null until the first search in it allocates it.
wallcachebucket_t* buckets[WALLCACHEBUCKETS];

void FreeColumns() {
  for (wallcachebucket_t*& bucket : buckets) {
    if (!bucket) continue;
    for (wallcacheentry_t*& entry : bucket->entries) {
      if (entry) delete[] entry->texels;
      delete entry;
      entry = nullptr;
    }
    delete bucket;
    bucket = nullptr;
  }
}

void PrintCounts(const char* lead, int64_t total, int64_t misses) {
  ConsolePrintf("%s%10d hits\r\n", lead, total - misses);
  ConsolePrintf("%s%10d misses\r\n", lead, misses);
  ConsolePrintf("%s%10d total\r\n", lead, total);
}

double HitFactor(int64_t total, int64_t misses) {
  return 100.0 * static_cast<double>(total - misses) / static_cast<double>(total);
}

}  // namespace

// Unsigned sums wrap harmlessly, and the mask works because 8192 is a power of two. Texture 1,
// column 2, fraction 1 give 15630, which lands in bucket 7438.
int32_t R_WallCacheBucket(int32_t texture, int32_t column, int32_t fraction) {
  const uint32_t sum = 97u * static_cast<uint32_t>(texture) + 3833u * static_cast<uint32_t>(column) +
                       7867u * static_cast<uint32_t>(fraction);
  return static_cast<int32_t>(sum & (WALLCACHEBUCKETS - 1));
}

// Texture starts at bit 0, column at 15 and fraction at 25, so keys are distinct for textures
// below 32768, columns below 1024 and fractions below 128. Texture 1, column 2, fraction 0 give
// 65537.
int32_t R_WallCacheKey(int32_t texture, int32_t column, int32_t fraction) {
  return static_cast<int32_t>(static_cast<uint32_t>(texture) + (static_cast<uint32_t>(column) << 15) +
                              (static_cast<uint32_t>(fraction) << 25));
}

TWallCacheSlot R_FindWallCacheSlot(int32_t bucket, int32_t key) {
  wallcachebucket_t*& slots = buckets[bucket & (WALLCACHEBUCKETS - 1)];
  if (!slots) slots = new wallcachebucket_t{};
  std::array<int32_t, WALLCACHESLOTS>& keys = slots->keys;
  // Slots fill from the front, so the first -1 ends the search. The loop stops at slot 15 without
  // comparing its key, which is why the hit is tested afterwards.
  int32_t i = 0;
  while (i < WALLCACHESLOTS - 1 && keys[i] != -1 && keys[i] != key) i++;
  // A key of -1 would match an empty slot, so it never counts as a hit.
  return {slots->entries[i], keys[i], keys[i] == key && key != -1};
}

wallcacheentry_t& R_RefillWallCacheSlot(wallcacheentry_t*& entry, int32_t n) {
  if (!entry) entry = new wallcacheentry_t{};
  else if (entry->stamp == R_HookGameTic()) R_DrainWallBatches32();
  if (entry->capacity != n || !entry->texels) {
    auto* texels = new uint32_t[static_cast<size_t>(n) + 1]();
    if (entry->texels) {
      // The inclusive bound is valid because both arrays hold one texel more than their capacity.
      for (int32_t i = 0; i <= std::min(entry->capacity, n); i++) texels[i] = entry->texels[i];
      delete[] entry->texels;
    }
    entry->texels = texels;
    entry->capacity = n;
  }
  return *entry;
}

void R_Init32Cache() {
  FreeColumns();
  R_InitFlatSlots32();
  C_AddCmd("cachehit", R_CmdCacheHit);
  C_AddCmd("resetcachehit", R_CmdResetCacheHit);
}

void R_Reset32Cache() {
  // The entries stay in place, so a refill of the same height reuses their texels without
  // allocating.
  for (wallcachebucket_t* bucket : buckets)
    if (bucket) bucket->keys.fill(-1);
  R_ResetFlatSlots32();
}

void R_Clear32Cache() {
  for (texture_t& texture : TextureTable) {
    delete texture.hirestexture;
    texture.hirestexture = nullptr;
    // Forgets an earlier failed search along with the picture.
    texture.hiresabsent = false;
  }
  FreeColumns();
  R_ClearFlatSlots32();
}

void R_ShutDown32Cache() { R_Clear32Cache(); }

void R_CmdCacheHit(const std::string&, const std::string&) {
  const TCacheStats32& s = CacheStats32;
  // Besides the message, this keeps HitFactor from dividing by zero; the sections below guard
  // their own totals likewise.
  if (s.columntotal + s.flattotal == 0) {
    ConsolePrint("32 bit cache not yet initialized\r\n");
    return;
  }
  if (s.columntotal != 0) {
    ConsolePrint("Columns:\r\n");
    PrintCounts(" ", s.columntotal, s.columnmisses);
    ConsolePrintf(" 32 bit cache hit factor for columns = %2.2f\r\n", HitFactor(s.columntotal, s.columnmisses));
  }
  if (s.flattotal != 0) {
    ConsolePrint("Flats:\r\n");
    PrintCounts("", s.flattotal, s.flatmisses);
    ConsolePrintf(" 32 bit cache hit factor for flats = %2.2f\r\n", HitFactor(s.flattotal, s.flatmisses));
  }
  const int64_t total = s.columntotal + s.flattotal, misses = s.columnmisses + s.flatmisses;
  ConsolePrint("Total:\r\n");
  PrintCounts("", total, misses);
  ConsolePrintf(" 32 bit cache hit factor = %2.2f\r\n", HitFactor(total, misses));
}

void R_CmdResetCacheHit(const std::string&, const std::string&) {
  ConsolePrint("32 bit cache hit factor reset. Re-initializing stats.\r\n");
  CacheStats32 = {};
}
