#include "world/tz_playeractions.h"

void TZ_RunPlayerAction(int32_t, tarnoaction_t&) {}
