// The automap: the level's lines drawn full screen above the status bar or
// over the player view, following, panned, zoomed and rotated.
#pragma once

#include <cstdint>
#include <string>

#include "game/m_cheat.h"

struct event_t;

// The automap's messages, which patch strings replace.
enum amtextnum_t : int32_t {
  AMSTR_FOLLOWON,
  AMSTR_FOLLOWOFF,
  AMSTR_GRIDON,
  AMSTR_GRIDOFF,
  AMSTR_ROTATEON,
  AMSTR_ROTATEOFF,
  AMSTR_MARKEDSPOT,
  AMSTR_MARKSCLEARED,
  NUMAMTEXTS
};
extern std::string am_texts[NUMAMTEXTS];

// Start-up: the floor-fill workers, the map cheat and "allowautomapoverlay".
void AM_Init();
void AM_ShutDown();

// (Re)starts the automap for the current level and frame size.
void AM_Open();
// Releases the mark pictures; the callers that end the automap set the mode
// to 0 first.
void AM_Close();
// The automap's keys; Tab opens it.
bool AM_HandleEvent(const event_t& ev);
// One tic: follow, zoom and pan; nothing while it is off.
void AM_Tick();
// Draws the automap into the frame; nothing while it is off.
void AM_DrawMap();

// Shown: 0 off, 1 full screen in place of the view, 2 over the view.
extern int32_t automapmode;

// The map cheat: 1 shows every line, 2 also every map object. Its sequence is
// matched by the status bar.
extern int32_t automapcheatlevel;
extern cheatseq_t automapcheat;
