// The finale: the episode's end text typed over a flight through a star field.
#pragma once

#include <cstdint>

struct event_t;

// The finale takes no keys.
bool F_FinaleResponder(const event_t& ev);

void F_StartFinale();
void F_FinaleTicker();
void F_DrawFinale();

// A star flies from the centre towards its end point (x, y) on the border of
// a 320 x 200 rectangle around it; distance 2048 is the centre.
struct finalestar_t {
  int32_t x, y;
  int32_t distance;  // 1 .. 2048
  int32_t speed;     // 32 .. 63 per tic
  int32_t shade;     // 0 .. 3
};
constexpr int32_t F_NUMSTARS = 200;
constexpr int32_t F_RAMPSIZE = 32;

// The star field and its grey ramp, created at the first use.
finalestar_t* F_Stars();
const uint8_t* F_StarRamp();
// Tests: forget the field; the next one is seeded with `seed`, not the clock.
void F_SeedStars(uint32_t seed);
// Tests: the finale's text and tic counter.
void F_SetFinaleText(const char* text, int32_t tics);
