/*
 * Paints the single pieces of the HUD: bars, gauges, counters, icons, crosshair and messages. They
 * take their values from the player in the shared tzhud state, which has to be set before a piece
 * that reads it is drawn. Everything goes to HUDSCREEN, either as patches and text or pixel by
 * pixel through a bounds check. The order of the calls decides what covers what.
 */
#include "game/tz_hudparts.h"

#include <algorithm>
#include <cmath>

#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "game/am_map.h"
#include "game/mn_text.h"
#include "resources/v_video.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

tzhud_t tzhud;

// The slot of each weapon in the number row; the last two share slot 1 with the weapon they belong
// to.
const std::array<int32_t, HUDWEAPONS> HudWeaponSlots = {0, 1, 2, 3, 4, 5, 6, 1, 1};
std::string HudDeadMessage = "PRESS SPACE\r\nTO RESTART LEVEL";

namespace {

constexpr int32_t GAUGESTEPS = 15;
// 99 * 2100 + 59 * 35, the first tic at which the clock reads 99:59.
constexpr int32_t LASTLEVELTIME = 209965;  // 99:59
constexpr int32_t NORMALMAXSHIELD = 100;
constexpr int32_t CROSSLOCKLAST = 6;

void DrawGaugeColumn(int32_t x, int32_t y, const std::array<uint8_t, GAUGEROWS>& colours) {
  for (int32_t r = 0; r < GAUGEROWS; r++) TZ_PutHudPixel(x, y + r, colours[r]);
}

// Shown while more than 128 tics are left, then blinking.
bool TimerShown(int32_t tics) { return tics > 128 || (tics & 8); }

void DrawText(int32_t x, int32_t y, const std::string& text) { MN_DrawText(x, y, text, HUDSCREEN); }

}  // namespace

// Gives null outside the screen, so TZ_PutHudPixel drops such pixels and shapes may hang over the
// edge.
uint8_t* TZ_HudPixel(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= VIRTUALWIDTH || y >= VIRTUALHEIGHT) return nullptr;
  return ScreenBuffers[HUDSCREEN] + y * VIRTUALWIDTH + x;
}

void TZ_PutHudPixel(int32_t x, int32_t y, uint8_t colour) {
  if (uint8_t* p = TZ_HudPixel(x, y)) *p = colour;
}

// Draws the full bar and then paints out its right part. At 30 percent a bar 50 wide keeps 15
// columns and loses the other 35. Values below 1 draw nothing, and 100 or more leaves the bar
// whole.
void TZ_DrawPercentBar(int32_t x, int32_t y, const hudpicture_t& picture, int32_t value) {
  if (value < 1) return;
  const uint8_t* at = TZ_HudPixel(x, y);
  // Sampled before the bar is drawn, since this one colour stands for the background when the
  // empty part is painted.
  const uint8_t before = at ? *at : 0;
  V_DrawPatch(x, y, HUDSCREEN, picture, false);
  if (value > 99) return;
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height)) return;
  const int32_t cut = value * width / 100;
  for (int32_t row = y; row < y + height; row++)
    for (int32_t col = x + cut; col < x + width; col++) TZ_PutHudPixel(col, row, before);
}

void TZ_DrawLevelTime(int32_t x, int32_t y) {
  if (leveltime > LASTLEVELTIME) {
    DrawText(x, y, "SUCKS");
    return;
  }
  // There are 2100 tics to a minute and 35 to a second: tic 4235 shows 02:01. The seconds start at
  // a fixed 14 pixels, so they don't shift with the width of the minutes.
  DrawText(x, y, FormatText("%.2d:", leveltime / 2100));
  DrawText(x + 14, y, FormatText("%.2d", (leveltime / 35) % 60));
}

// Returns the number of unlit columns, so 15 means standing still or no map object. A speed of 10
// units gives 5.89, rounded to 6 lit columns, and the result is 9.
int32_t TZ_SpeedSteps() {
  const mobj_t* mo = tzhud.player->mo;
  if (!mo) return GAUGESTEPS;
  const long double mx = mo->momx / 65536.0L, my = mo->momy / 65536.0L, mz = mo->momz / 65536.0L;
  const long double speed = std::sqrt(mx * mx + my * my + mz * mz);
  const long double lit = std::nearbyint(speed * static_cast<long double>(tzhud.speedfactor));
  return static_cast<int32_t>(std::clamp<long double>(GAUGESTEPS - lit, 0, GAUGESTEPS));
}

// Filling paints the lit columns rightwards from x; otherwise the unlit ones are covered leftwards
// from x, the right end. With 9 steps that is 6 columns from x to x + 10, or 9 from x to x - 16.
void TZ_DrawSpeedGauge(int32_t x, int32_t y, const std::array<uint8_t, GAUGEROWS>& colours, bool fill) {
  const int32_t steps = TZ_SpeedSteps();
  const int32_t columns = fill ? GAUGESTEPS - steps : steps;
  const int32_t stride = fill ? 2 : -2;
  for (int32_t i = 0; i < columns; i++) DrawGaugeColumn(x + i * stride, y, colours);
}

void TZ_DrawPowerIcons() {
  const player_t& p = *tzhud.player;
  // The fourth icon depends on health above 100 rather than on a timer. A timer at 0 fails both
  // tests in TimerShown, so its icon stays hidden.
  const bool shown[5] = {TimerShown(p.upgrades[up_rapidshield]), TimerShown(p.upgrades[up_rapidenergy]),
                         TimerShown(p.upgrades[up_maneuverjets]), p.health > NORMALMAXSHIELD,
                         TimerShown(p.upgrades[up_alds])};
  for (int32_t i = 0; i < 5; i++)
    if (shown[i]) V_DrawPatch(300, 22 + 20 * i, HUDSCREEN, tzhud.pictures.power[i], false);
}

void TZ_DrawPlasmaBombs() {
  V_DrawPatch(282, 0, HUDSCREEN, tzhud.pictures.plasma, false);
  TZ_DrawTwoDigits(305, 4, tzhud.player->plasmabombs);
}

void TZ_DrawDeadMessage() {
  if (tzhud.player->playerstate == PST_DEAD) MN_DrawCenteredText(76, HudDeadMessage, HUDSCREEN);
}

void TZ_DrawCrosshair() {
  const player_t& p = *tzhud.player;
  if (!drawcrosshair || automapmode == 1 || p.playerstate == PST_DEAD) return;
  // The tic of the lock shows stage 1 and each later tic the next, reaching stage 6 after five
  // tics and staying there.
  const int32_t index = p.locktarget ? std::min(leveltime - p.locktime + 1, CROSSLOCKLAST) : 0;
  const hudpicture_t& picture = tzhud.pictures.crosshair[std::max(index, 0)];
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height)) return;
  // With the status bar in view the centre moves up by half its 41 rows: a crosshair 20 high
  // starts at row 70 instead of 90.
  const int32_t y = screenblocks > 10 ? 100 - height / 2 : 100 - (height + 41) / 2;
  V_DrawPatch(160 - width / 2, y, HUDSCREEN, picture, false);
}

void TZ_DrawKeyBar(int32_t x, int32_t y, const hudpicture_t& picture) {
  if (!drawkeybar) return;
  V_DrawPatch(x, y, HUDSCREEN, picture, false);
  // Each key has a fixed place 8 pixels from the last, so a missing key leaves a gap.
  for (int32_t i = 0; i < HUDKEYS; i++)
    if (tzhud.player->cards[i]) V_DrawPatch(x + 8 * i + 2, y + 2, HUDSCREEN, tzhud.pictures.keys[i], false);
}

// Padded to three digits, so 7 shows as 007, and capped at 999 to keep its width.
void TZ_DrawCounter(int32_t x, int32_t y, int32_t value) { DrawText(x, y, FormatText("%.3d", std::min(value, 999))); }

// Two digits are the minimum, not a limit: 5 shows as 05, but 120 is printed in full.
void TZ_DrawTwoDigits(int32_t x, int32_t y, int32_t value) { DrawText(x, y, FormatText("%.2d", value)); }
