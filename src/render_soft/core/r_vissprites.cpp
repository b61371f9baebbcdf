/*
 * Hands out vissprite records through a growing array of pointers. Clearing resets just the count,
 * so the next frame gets earlier records back with their old field values, and the caller must set
 * every field it relies on.
 */
#include "render_soft/core/r_vissprites.h"

#include <cstring>

#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_framepools.h"

vissprite_t** VisSprites = nullptr;
int32_t VisSpriteCount = 0;
int32_t VisSpriteCapacity = 0;

namespace {

constexpr int32_t kGrowth = 128;
constexpr int64_t kPointer = sizeof(vissprite_t*);

}  // namespace

void R_ClearVisSprites() { VisSpriteCount = 0; }

vissprite_t* R_AllocVisSprite() {
  if (VisSpriteCount >= VisSpriteCapacity) {
    MemRealloc(VisSprites, VisSpriteCapacity * kPointer, (VisSpriteCapacity + kGrowth) * kPointer);
    VisSpriteCapacity += kGrowth;
  }
  // Positions up to VisSpriteHighWater already own a record, so just a position beyond it
  // allocates.
  if (VisSpriteCount > VisSpriteHighWater) {
    auto* record = static_cast<vissprite_t*>(Z_Malloc(sizeof(vissprite_t), ZONE_LEVEL, nullptr));
    std::memset(record, 0, sizeof(vissprite_t));
    VisSprites[VisSpriteCount] = record;
    VisSpriteHighWater = VisSpriteCount;
  }
  return VisSprites[VisSpriteCount++];
}

void R_FreeVisSprites() {
  MemRelease(VisSprites, VisSpriteCapacity * kPointer);
  VisSpriteCapacity = 0;
  VisSpriteCount = 0;
}
