#include "world/tz_actions.h"

void TZ_RunActions() {}
