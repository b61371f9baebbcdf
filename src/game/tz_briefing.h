// The mission briefing screen.
#pragma once

struct event_t;

// Takes a key once the briefing has finished; declines until it exists.
bool TZ_BriefingResponder(const event_t& ev);
