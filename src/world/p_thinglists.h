// Walks over a sector's thing list. Every walk takes a new visit stamp and
// stops at an object that already carries it, so a list that runs into itself
// still ends.
#pragma once

#include <cstdint>

#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"

extern uint32_t MobjVisitCount;

// Calls visit(mo) for each object of the list until it returns true; true
// when it did.
template <class F>
bool P_VisitSectorThings(const sector_t* sector, F&& visit) {
  const uint32_t stamp = ++MobjVisitCount;
  for (mobj_t* mo = sector ? static_cast<mobj_t*>(sector->thinglist) : nullptr; mo && mo->visitmark != stamp;
       mo = mo->sectornext) {
    mo->visitmark = stamp;
    if (visit(mo)) return true;
  }
  return false;
}
