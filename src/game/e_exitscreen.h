// The exit screen.
#pragma once

void E_ShutDown();

struct event_t;
// Takes the events of the exit screen; declines until it exists.
bool E_Responder(const event_t& ev);
// Each tic, whatever the screen; nothing until the exit screen exists.
void E_Ticker();

// Draws the exit screen; nothing until it exists.
void E_DrawEndScreen();

// The quit's last step: until the exit screen exists, the quit is posted at
// once, as with the exit screen off.
void G_StartEndScreen();
