// The finale screen.
#pragma once

struct event_t;

// The finale takes no keys.
bool F_FinaleResponder(const event_t& ev);
