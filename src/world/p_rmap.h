// The per-map extras of the RMAP lump: coordinate transforms, slopes, flat
// rotations and game flags of sectors, game flags, hit points and triggers of
// walls; and the game-to-map coordinate conversion of the game actions.
#pragma once

#include <cstdint>
#include <string_view>

// Indexes into sector_t::rmapvalues.
enum : int32_t {
  RMAP_FLOORANGLEX = 0,
  RMAP_FLOORANGLEY = 1,
  RMAP_FLOORSLOPE = 2,  // a, b, c, d
  RMAP_CEILINGANGLEX = 6,
  RMAP_CEILINGANGLEY = 7,
  RMAP_CEILINGSLOPE = 8,  // a, b, c, d
  RMAP_NODESX = 12,       // three values each from here on
  RMAP_NODESY = 15,
  RMAP_FLOORHEIGHTS = 18,
  RMAP_CEILINGHEIGHTS = 21,
};

// The scale of the slope numbers RMAP carries: a plane coefficient is
// -value / RMAP_SLOPESCALE.
constexpr float RMAP_SLOPESCALE = 393216.0f;

// Game x above this wraps to the far side of the map when the map asks for it.
constexpr int32_t GAMEWRAP_X = 48000;

// Set by "YADD" -4096; level set-up clears it.
extern bool GameCoordinateWrap;

// Reads the RMAP lump; -1 (no lump) does nothing.
void P_LoadRMAP(int32_t lump);
// The same over a text. A missing or bad number stops the reading with a warning.
void P_ParseRMAP(std::string_view text);

int32_t TZ_GameToMapX(int32_t x);
int32_t TZ_GameToMapY(int32_t x, int32_t y);
