// The status bar.
#pragma once

void ST_Init();

struct event_t;
// Takes the status bar's cheat keys; declines until it exists.
bool ST_Responder(const event_t& ev);
