// The automap.
#pragma once

void AM_Init();
void AM_ShutDown();

struct event_t;
// Takes the automap's keys while it is shown; declines until it exists.
bool AM_Responder(const event_t& ev);
