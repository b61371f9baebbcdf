#include "world/tz_triggers.h"

void TZ_CheckTriggerGrid() {}
