#include "scripting/sc_statenames.h"

#include "world/info.h"

std::string SC_StateName(int32_t n) { return n >= 0 && n < NUMSTATES ? statenames[n] : ""; }
