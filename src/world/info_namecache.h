// The game's own types, found by name on first use: they come from the actor
// definitions, not the built-in rows.
#pragma once

#include <cstdint>
#include <string_view>

// The type named `name`, kept in `cache` for later calls; -1 while no type has
// that name. A kept number whose row no longer carries the name (the tables
// were built anew) is looked up again.
int32_t Info_CachedMobjNumForName(int32_t& cache, std::string_view name);
