// The script manager as the actions reach it; nil until scripts start.
#pragma once

#include <cstdint>
#include <string_view>

struct mobj_t;

struct actscripthooks_t {
  // The script's index, -1 for none of that name.
  int32_t (*GetScriptIndex)(std::string_view name) = nullptr;
  bool (*RunScript)(mobj_t* actor, int32_t index) = nullptr;
};
extern actscripthooks_t P_ActScriptHooks;
