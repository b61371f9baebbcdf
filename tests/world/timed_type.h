// A map-object type appended to the tables for particles and sound sources:
// weightless, off the blockmap, in one state of the tics given (-1 for
// ever) that ends in its removal.
#pragma once

#include <cstdint>

#include "world/info.h"
#include "world/info_lookup.h"
#include "world/p_mobjflags.h"

inline int32_t TimedType(const char* name, int32_t tics) {
  const int32_t life = Info_GetNewState();
  states[life].tics = tics;
  const int32_t type = Info_GetNewMobjInfo();
  mobjinfo_t& info = mobjinfo[type];
  Info_SetMobjName(info, name);
  info.SpawnState = life;
  info.Flags = MF_NOGRAVITY | MF_NOBLOCKMAP;
  info.Alpha = FRACUNIT;
  info.Scale = FRACUNIT;
  return type;
}
