#include "game/tz_briefing.h"

bool TZ_BriefingResponder(const event_t&) { return false; }

int32_t TZ_LoadBriefing() { return 0; }
void TZ_BriefingTicker() {}
void TZ_DrawBriefing() {}
void TZ_EndBriefing() {}
