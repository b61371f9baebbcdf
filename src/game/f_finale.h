// The finale screen.
#pragma once

struct event_t;

// The finale takes no keys.
bool F_FinaleResponder(const event_t& ev);

// Starts, ticks and draws the finale; nothing until it exists.
void F_StartFinale();
void F_FinaleTicker();
void F_DrawFinale();
