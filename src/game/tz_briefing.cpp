#include "game/tz_briefing.h"

bool TZ_BriefingResponder(const event_t&) { return false; }
