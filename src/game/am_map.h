// The automap.
#pragma once

#include <cstdint>

#include "game/m_cheat.h"

// Builds the map cheat sequence.
void AM_Init();
void AM_ShutDown();

struct event_t;
// Takes the automap's keys while it is shown; declines until it exists.
bool AM_Responder(const event_t& ev);

// Shown: 0 off, 1 full screen in place of the view, 2 over the view.
extern int32_t automapmode;
// One tic of the automap; nothing until it exists.
void AM_Tick();
// Draws the automap over the frame; nothing until it exists.
void AM_DrawMap();
// Turns the automap off.
void AM_Close();

// The map cheat: 1 shows every line, 2 also every map object. Its sequence is
// matched by the status bar.
extern int32_t automapcheatlevel;
extern cheatseq_t automapcheat;
