/*
 * Allocates and registers the records of moving planes and lights, and plays their sector sounds.
 * A new record is in the thinker ring before its caller has filled it, so its fields must be set
 * before the ring next runs.
 */
#include "world/p_movers.h"

#include <cstring>

#include "Base/z_zone.h"
#include "sound/s_sound.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_ticker.h"
#include "world/p_worldhash.h"

void* P_NewSpecialThinker(int32_t size, thinkfunc_t function) {
  void* record = Z_Malloc(size, ZONE_LEVELSPEC, nullptr);
  std::memset(record, 0, static_cast<size_t>(size));
  // The cast requires every record type to begin with its thinker_t.
  auto* thinker = static_cast<thinker_t*>(record);
  thinker->function = function;
  P_AddThinker(thinker);
  return record;
}

void P_ReleasePlaneSlot(void*& slot, const void* mover) {
  if (slot == mover) slot = nullptr;
}

void P_SectorSound(const sector_t* sector, int32_t sound) { S_StartSound(&sector->soundorg, sound, false); }

void P_MovingSound(const sector_t* sector) {
  // Sounds on level tics 0, 8, 16, so all movers share the beat.
  if ((leveltime & 7) == 0) P_SectorSound(sector, SOUND_STNMOV);
}

void P_DumpSectorRef(TWorldDump& dump, const sector_t* sector) {
  dump.Put32("sector", sector ? static_cast<int32_t>(sector - Sectors) : -1);
}
