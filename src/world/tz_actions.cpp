#include "world/tz_actions.h"

void TZ_RunActions() {}

int32_t actionticbase = 0;
