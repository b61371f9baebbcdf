#include "world/tz_forcefields.h"

void TZ_RunForceFields() {}

void TZ_ForceFieldPush(player_t*, line_t*) {}
