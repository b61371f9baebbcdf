// The mission briefing screen.
#pragma once

#include <cstdint>

struct event_t;

// Takes a key once the briefing has finished; declines until it exists.
bool TZ_BriefingResponder(const event_t& ev);

// Parses the current map's briefing; the number of commands read. 0 until
// briefings exist.
int32_t TZ_LoadBriefing();
// One briefing tic and its drawing; nothing until briefings exist.
void TZ_BriefingTicker();
void TZ_DrawBriefing();
// Ends the briefing at once (ESCAPE); nothing until briefings exist.
void TZ_EndBriefing();
