// A small type table made in a test: types named in order, each with its
// spawn state, installed as the game's table. The caller keeps the storage
// and restores the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "world/info.h"

inline void InstallNamedTypes(mobjinfo_t* types, std::initializer_list<std::pair<const char*, int32_t>> named) {
  int32_t count = 0;
  for (const auto& [name, spawn] : named) {
    mobjinfo_t& t = types[count++];
    t = {};
    Info_SetMobjName(t, name);
    t.SpawnState = spawn;
  }
  mobjinfo = types;
  nummobjtypes = count;
}
