/*
 * Does nothing: the action record passed in is left unchanged.
 */
#include "world/tz_mapactions.h"

void TZ_RunMapAction(int32_t, tarnoaction_t&) {}
