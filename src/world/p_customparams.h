// Custom parameters: named integers that actor definitions, actions and
// scripts set on a map object. Names compare upper-case, without one leading
// and one trailing double quote, and cut to 64 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct mobj_t;
struct mobjcustomparam_t;

// The name as nodes hold it: quotes stripped, upper case, at most 64 characters.
std::string P_CustomParamName(std::string_view name);

// Replaces the value of the node of that name, or puts a new node at the front
// of the list (level zone memory). Nil for a nil map object.
mobjcustomparam_t* P_SetMobjCustomParam(mobj_t* mo, std::string_view name, int32_t value);
// Nil for a nil map object or an unknown name.
mobjcustomparam_t* P_GetMobjCustomParam(const mobj_t* mo, std::string_view name);
int32_t P_GetMobjCustomParamValue(const mobj_t* mo, std::string_view name, int32_t def);
// Frees the list from its first node; nil does nothing.
void P_FreeMobjCustomParams(mobjcustomparam_t* first);
