// State targets named by action parameters: a jump's offset or label and a
// go-to's label. The definition layer installs the full label resolution;
// without it a built-in state name stands for its state.
#pragma once

#include <cstdint>
#include <string_view>

struct mobj_t;

struct statelabelhooks_t {
  int32_t (*GetJumpState)(mobj_t* actor, std::string_view text);
  int32_t (*GetStateFromLabel)(mobj_t* actor, std::string_view text);
};
// Nil members fall back to the built-in names.
extern statelabelhooks_t P_StateLabelHooks;

// A number with or without sign is an offset from the actor's current state;
// anything else is a label.
int32_t P_GetJumpState(mobj_t* actor, std::string_view text);
// A state name (any case) with an optional +n or -n; -1 for none.
int32_t P_GetStateFromLabel(mobj_t* actor, std::string_view text);
