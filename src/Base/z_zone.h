// Zone memory: tagged blocks with owner variables, freed singly or by tag range.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

// Purge tags; callers pass the numbers, nothing else is a tag list.
constexpr int32_t ZONE_STATIC = 1;
constexpr int32_t ZONE_SOUND = 2;
constexpr int32_t ZONE_MUSIC = 3;
constexpr int32_t ZONE_LEVEL = 50;
constexpr int32_t ZONE_LEVELSPEC = 51;
constexpr int32_t ZONE_PURGELEVEL = 100;
constexpr int32_t ZONE_CACHE = 101;

// What every block adds to AllocatedBytes beyond its size (the block header).
constexpr int32_t ZONE_HEADER_SIZE = 16;

// Sets up the manager and the legacy zone and registers "mem", "zonemem",
// "zonedump" and "zonefiledump" (once per process).
void Z_Init();
// Frees every block (owner variables untouched) and the legacy zone.
void Z_ShutDown();

// `owner` is the address of a pointer variable (T**): it receives the data
// address and is set to nil when the block is freed. Nil for no owner.
// Out of memory, or a size below 0, is fatal.
void* Z_Malloc(int32_t size, int32_t tag, void* owner);
// As Z_Malloc, but gives nil when the memory cannot be had, for the buffers
// that retry with a smaller size.
void* Z_MallocAlias(int32_t size, int32_t tag, void* owner);
// `data` must be a live block's data address; anything else is fatal.
void Z_Free(void* data);
// Size 0 frees and gives nil; nil data allocates; the block's own size gives
// the block unchanged (tag and owner too); otherwise a new block with the new
// tag and owner holding the old contents up to the smaller size.
void* Z_Realloc(void* data, int32_t size, int32_t tag, void* owner);
void Z_ChangeTag(void* data, int32_t tag);
// Frees every block with a tag in [low, high].
bool Z_FreeTags(int32_t low, int32_t high);

// Checks of the legacy zone; a broken one is fatal.
void Z_CheckHeap();
void Z_CheckMemory();

// A view of the manager for diagnostics and tests.
struct zoneblockinfo_t {
  int32_t size;
  int32_t tag;
  int32_t index;  // position in the block array
  void* owner;    // the owner variable's address, or nil
};
int32_t Z_BlockCount();
int32_t Z_BlockCapacity();
// Data address of the block at a position of the array; nil out of range.
void* Z_BlockAt(int32_t index);
// Fatal for anything but a live block.
zoneblockinfo_t Z_BlockInfo(void* data);

// The legacy zone: a 65536-byte block laid out as a classic zone whose pointers
// are 32-bit addresses (the zone's own address plus the byte offset), so that
// the statistics and dumps show the same figures on every build.
constexpr int32_t LEGACY_ZONE_SIZE = 65536;
// The zone's address as the dumps show it.
constexpr uint32_t LEGACY_ZONE_ADDRESS = 0x00010000;

struct legacyblock_t {
  int32_t size;   // including this header
  uint32_t user;  // nil when the block is free
  int32_t tag;
  int32_t id;
  uint32_t next;
  uint32_t prev;
};

struct legacyzone_t {
  int32_t size;
  legacyblock_t blocklist;  // list head; its user is the zone itself
  uint32_t rover;
};

static_assert(sizeof(legacyblock_t) == 24 && sizeof(legacyzone_t) == 32);

// Nil before Z_Init and after Z_ShutDown.
legacyzone_t* Z_LegacyZone();
// The block at a 32-bit address, nil when it does not lie inside the zone.
legacyblock_t* Z_LegacyBlock(uint32_t address);
uint32_t Z_LegacyAddress(const void* p);

// Console command handlers.
void Z_CmdMem(const std::string& parm1, const std::string& parm2);
void Z_CmdZoneMem(const std::string& parm1, const std::string& parm2);
void Z_DumpHeap(const std::string& parm1, const std::string& parm2);
void Z_FileDumpHeap(const std::string& parm1, const std::string& parm2);
