#include "game/tz_debriefing.h"

levelcompletion_t levelcompletion = {};

void TZ_StartDebriefing() {}
void TZ_DebriefingTicker() {}
void TZ_DrawDebriefing() {}
