// The names of the states, entry n naming state n.
#pragma once

#include <cstdint>
#include <string>

// The built-in states' names until the definitions name the appended ones;
// "" outside the built-in states.
std::string SC_StateName(int32_t n);
