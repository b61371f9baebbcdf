#include "world/tz_forcefields.h"

void TZ_RunForceFields() {}

void TZ_InitForceFields() {}
