// What the floor, ceiling and light movers share: their records' memory,
// their sounds and the end of a mover.
#pragma once

#include <cstdint>

#include "world/p_thinker.h"

struct sector_t;

constexpr int32_t SOUND_PSTOP = 19;
constexpr int32_t SOUND_STNMOV = 22;

// A zeroed record of the level's special memory, added to the thinker ring
// with its function.
void* P_NewSpecialThinker(int32_t size, thinkfunc_t function);
template <class T>
T* P_NewSpecialThinker(thinkfunc_t function) {
  return static_cast<T*>(P_NewSpecialThinker(static_cast<int32_t>(sizeof(T)), function));
}

// The plane slot is emptied only while it still holds this mover: a second
// mover may have taken the plane since.
void P_ReleasePlaneSlot(void*& slot, const void* mover);

// From the sector's sound origin.
void P_SectorSound(const sector_t* sector, int32_t sound);
// The moving sound, every 8th tic of the level.
void P_MovingSound(const sector_t* sector);

class TWorldDump;
// The sector's number in the world dump.
void P_DumpSectorRef(TWorldDump& dump, const sector_t* sector);
