// The small legacy zone: laid out once by Z_Init, read by the statistics, the
// dumps and the heap checks.
#include "Base/z_legacy.h"

#include <cstddef>

#include "Base/i_error.h"
#include "Base/m_mem.h"

namespace {

uint8_t* legacy = nullptr;

constexpr uint32_t HEAD_ADDRESS = LEGACY_ZONE_ADDRESS + offsetof(legacyzone_t, blocklist);
constexpr uint32_t FIRST_ADDRESS = LEGACY_ZONE_ADDRESS + sizeof(legacyzone_t);

}  // namespace

void Z_InitLegacyZone() {
  Z_FreeLegacyZone();
  legacy = static_cast<uint8_t*>(MemAlloc(LEGACY_ZONE_SIZE));
  auto* zone = reinterpret_cast<legacyzone_t*>(legacy);
  zone->size = LEGACY_ZONE_SIZE;
  zone->blocklist = {0, LEGACY_ZONE_ADDRESS, ZONE_STATIC, 0, FIRST_ADDRESS, FIRST_ADDRESS};
  zone->rover = FIRST_ADDRESS;
  *Z_LegacyBlock(FIRST_ADDRESS) = {LEGACY_ZONE_SIZE - static_cast<int32_t>(sizeof(legacyzone_t)), 0, 0, 0,
                                   HEAD_ADDRESS, HEAD_ADDRESS};
}

void Z_FreeLegacyZone() { MemRelease(legacy, LEGACY_ZONE_SIZE); }

legacyzone_t* Z_LegacyZone() { return reinterpret_cast<legacyzone_t*>(legacy); }

legacyblock_t* Z_LegacyBlock(uint32_t address) {
  const uint32_t offset = address - LEGACY_ZONE_ADDRESS;
  if (!legacy || offset % 4 != 0 || offset > LEGACY_ZONE_SIZE - sizeof(legacyblock_t)) return nullptr;
  return reinterpret_cast<legacyblock_t*>(legacy + offset);
}

uint32_t Z_LegacyAddress(const void* p) {
  return LEGACY_ZONE_ADDRESS + static_cast<uint32_t>(static_cast<const uint8_t*>(p) - legacy);
}

// From the head's next up to the block whose next is the head. A link leaving
// the zone ends the walk, and so does the most blocks the zone can hold, so a
// damaged list cannot run away.
std::vector<legacyblock_t*> Z_LegacyBlockList() {
  std::vector<legacyblock_t*> list;
  if (!legacy) return list;
  constexpr size_t most = LEGACY_ZONE_SIZE / sizeof(legacyblock_t);
  for (legacyblock_t* b = Z_LegacyBlock(Z_LegacyZone()->blocklist.next); b && list.size() < most;
       b = Z_LegacyBlock(b->next)) {
    list.push_back(b);
    if (b->next == HEAD_ADDRESS) break;
  }
  return list;
}

bool Z_LegacyIsLast(const legacyblock_t* block) { return block->next == HEAD_ADDRESS; }

void Z_CheckHeap() {
  for (legacyblock_t* b : Z_LegacyBlockList()) {
    if (Z_LegacyIsLast(b)) break;
    const uint32_t address = Z_LegacyAddress(b);
    if (address + b->size != b->next)
      I_Error("Z_CheckHeap(): block size does not touch the next block, block=%d, block size=%d, next block = %d\r\n",
              static_cast<int32_t>(address), b->size, static_cast<int32_t>(b->next));
    const legacyblock_t* next = Z_LegacyBlock(b->next);
    if (!next) break;
    if (next->prev != address) I_Error("Z_CheckHeap(): next block doesn't have proper back link\r\n");
    if (!b->user && !next->user) I_Error("Z_CheckHeap(): two consecutive free blocks\r\n");
  }
}

void Z_CheckMemory() {
  for (const legacyblock_t* b : Z_LegacyBlockList())
    if (b->user >= 101 && b->user <= 65535) I_Error("Z_CheckMemory(): User is invalid pointer ($%.*x)\r\n", 4, b->user);
}
