// The pieces the cockpit HUD is made of, each drawn into screen 3 in 320 x
// 200 coordinates for the HUD player.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/v_patch.h"

struct mobj_t;
struct player_t;

constexpr int32_t HUDSCREEN = 3;
constexpr int32_t HUDWEAPONS = 9;
constexpr int32_t HUDKEYS = 6;
constexpr int32_t GAUGEROWS = 7;

// A picture lump held in the zone, passed with its size so that nothing past
// it is read.
struct hudpicture_t {
  const void* bytes = nullptr;
  int64_t size = 0;
  operator TPatchRef() const { return {bytes, size}; }  // NOLINT: drawn as a picture
};

struct tzhudpictures_t {
  hudpicture_t cockpit, statusbar;
  std::array<hudpicture_t, HUDWEAPONS> weapon, numon, numoff, numuse;
  std::array<hudpicture_t, 2> threat;
  hudpicture_t armourbar, shieldbar, energybar;
  std::array<hudpicture_t, 4> ammo;
  std::array<hudpicture_t, 5> power;
  hudpicture_t plasma;
  std::array<hudpicture_t, 7> crosshair;
  hudpicture_t cockpitkeybar, statuskeybar;
  std::array<hudpicture_t, HUDKEYS> keys;
};

// The HUD's state: loaded once at start-up.
struct tzhud_t {
  tzhudpictures_t pictures;
  float speedfactor = 0;
  std::array<uint8_t, GAUGEROWS> eraserow{};
  std::array<uint8_t, GAUGEROWS> gaugerow{};
  std::vector<mobj_t*> enemies;
  std::vector<mobj_t*> friends;
  player_t* player = nullptr;
};
extern tzhud_t tzhud;

// Slot of each weapon index on the number row.
extern const std::array<int32_t, HUDWEAPONS> HudWeaponSlots;
// Shown on a dead player's HUD; patches replace it as
// "S_PRESS_SPACE_RESTART" once the HUD is initialised.
extern std::string HudDeadMessage;

// The pixel of screen 3 at (x, y), or nil outside it.
uint8_t* TZ_HudPixel(int32_t x, int32_t y);
void TZ_PutHudPixel(int32_t x, int32_t y, uint8_t colour);

void TZ_DrawPercentBar(int32_t x, int32_t y, const hudpicture_t& picture, int32_t value);
void TZ_DrawLevelTime(int32_t x, int32_t y);
// Steps of the gauge left dark at the player's speed: 0 (fast) .. 15 (at rest).
int32_t TZ_SpeedSteps();
void TZ_DrawSpeedGauge(int32_t x, int32_t y, const std::array<uint8_t, GAUGEROWS>& colours, bool fill);
void TZ_DrawRadar(int32_t cx, int32_t cy, int32_t radius);
void TZ_DrawPowerIcons();
void TZ_DrawPlasmaBombs();
void TZ_DrawDeadMessage();
void TZ_DrawCrosshair();
void TZ_DrawKeyBar(int32_t x, int32_t y, const hudpicture_t& picture);
// A counter as three digits with leading zeros, 999 at most.
void TZ_DrawCounter(int32_t x, int32_t y, int32_t value);
// Two digits with a leading zero (more when the value needs them).
void TZ_DrawTwoDigits(int32_t x, int32_t y, int32_t value);
