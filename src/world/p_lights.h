// Sector light effects: the four light thinkers of the sector specials and
// the line actions that set tagged sectors' lights.
#pragma once

#include <cstdint>

#include "world/p_thinker.h"

struct line_t;
struct sector_t;

struct fireflicker_t {
  thinker_t thinker;
  sector_t* sector;
  int32_t count;
  int32_t maxlight;
  int32_t minlight;
};

struct lightflash_t {
  thinker_t thinker;
  sector_t* sector;
  int32_t count;
  int32_t maxlight;
  int32_t minlight;
  int32_t maxtime;
  int32_t mintime;
};

struct strobe_t {
  thinker_t thinker;
  sector_t* sector;
  int32_t count;
  int32_t minlight;
  int32_t maxlight;
  int32_t darktime;
  int32_t brighttime;
};

struct glow_t {
  thinker_t thinker;
  sector_t* sector;
  int32_t minlight;
  int32_t maxlight;
  int32_t direction;  // 1 brighter, -1 darker
};

// Tics of a strobe's bright phase, and the slow dark phase.
constexpr int32_t STROBEBRIGHT = 5;
constexpr int32_t SLOWDARK = 35;

void P_FireFlickerThink(thinker_t* thinker);
void P_LightFlashThink(thinker_t* thinker);
void P_StrobeFlashThink(thinker_t* thinker);
void P_GlowThink(thinker_t* thinker);

// Each spawner clears the low five bits of the sector's special.
void P_SpawnFlashLight(sector_t* sector);
void P_SpawnStrobeLight(sector_t* sector, int32_t darktime, bool insync);
void P_SpawnGlowLight(sector_t* sector);
void P_SpawnFlickerLight(sector_t* sector);

bool P_StartLightStrobing(line_t* line);
bool P_TurnTagLightsOff(line_t* line);
// Bright 0: the first tagged sector's brightest neighbour, kept for the rest.
bool P_TurnTagLightsOn(line_t* line, int32_t bright);
