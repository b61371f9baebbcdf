#include "world/p_mobj.h"

#include "Base/m_mem.h"
#include "world/p_mobjkeys.h"

void P_MobjThinker(thinker_t*) {}

void P_RespawnQueuedItems() {}

void MObj_Init() {
  if (!MobjList) MobjList = new TMobjList;
}

void MObj_ShutDown() { FreeAndClear(MobjList); }
