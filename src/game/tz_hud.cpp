/*
 * Composes the player's HUD on its own screen and lays that over the view. TZ_InitTarnoHud loads
 * the pictures into the shared tzhud state and has to run before anything is drawn. Each draw call
 * points tzhud at the console player, rebuilds the screen when interpolateonce is set, and copies
 * it masked onto the frame. The view size and the automap choose between a status bar, a cockpit,
 * its lower part and a minimal set. The layouts here hold positions, while the TZ_Draw helpers
 * paint the single pieces.
 */
#include "game/tz_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Base/m_defaults.h"
#include "Base/m_format.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/d_ticks.h"
#include "game/mn_text.h"
#include "game/tz_hudparts.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/v_copyrect.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "scripting/deh_strings.h"
#include "world/p_give.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_ticker.h"
#include "world/tz_weapons.h"

namespace {

// 120 rows of 320 pixels, counted from the top of the screen.
constexpr int32_t ERASETOPBYTES = 38400;

// Where one layout puts its pieces.
struct hudlayout_t {
  // The arrays are indexed by ammo type, and both kill counters share the row killsy.
  int32_t weaponx, weapony, levelx, levely;
  int32_t numberx, numbery;
  int32_t killsx, totalx, killsy;
  int32_t ammox[4], ammoy[4], iconx[4], icony[4];
  int32_t gravityx, gravityy;
};

constexpr hudlayout_t StatusBarLayout = {5,   163, 60,  163, 6,   190, 204, 227, 189,
                                         {96, 145, 96, 145}, {167, 167, 178, 178},
                                         {75, 124, 75, 124}, {167, 167, 178, 178}, 55, 175};
constexpr hudlayout_t CockpitLayout = {23,  142, 78,  142, 26,  162, 145, 168, 141,
                                       {31, 74, 31, 74}, {174, 174, 185, 185},
                                       {10, 53, 10, 54}, {174, 174, 185, 185}, 73, 154};

// ZONE_STATIC keeps the lump in memory, since the pointer is kept and used on later frames.
hudpicture_t Load(const std::string& name) {
  const int32_t lump = W_GetNumForName(name);
  return {W_CacheLumpNum(lump, ZONE_STATIC), W_LumpLength(lump)};
}

void LoadPictures(tzhudpictures_t& p) {
  p.cockpit = Load("COCKPIT");
  p.statusbar = Load("StatusBarImage");
  for (int32_t i = 0; i < 7; i++) {
    p.weapon[i] = Load(FormatText("Weapon%dImage", i + 1));
    p.numon[i] = Load(FormatText("WeaponNumOn%d", i + 1));
    p.numoff[i] = Load(FormatText("WeaponNumOff%d", i + 1));
    p.numuse[i] = Load(FormatText("WeaponNumUse%d", i + 1));
  }
  // The two upgraded weapons have names outside the numbered pattern and fill the last two places.
  p.weapon[7] = Load("EnhancedEPCWeaponPicture");
  p.weapon[8] = Load("SuperEPCWeaponPicture");
  // Weapons 7 and 8 have no number pictures of their own and borrow those of weapon 1, whose slot
  // they share in HudWeaponSlots. This has to follow the loop above, because it copies what that
  // loop loaded.
  for (int32_t i = 7; i < HUDWEAPONS; i++) {
    p.numon[i] = p.numon[1];
    p.numoff[i] = p.numoff[1];
    p.numuse[i] = p.numuse[1];
  }
  p.threat = {Load("ThreatOffMap"), Load("ThreatOnMap")};
  p.armourbar = Load("ArmourBar");
  p.shieldbar = Load("ShieldBar");
  p.energybar = Load("EnergyBar");
  // The order is by ammo type, not by lump number: type 1 uses StatAmmo4.
  p.ammo = {Load("StatAmmo1"), Load("StatAmmo4"), Load("StatAmmo2"), Load("StatAmmo3")};
  for (int32_t i = 0; i < 5; i++) p.power[i] = Load(FormatText("PowerUpIcon[%d]", i + 1));
  p.plasma = Load("PlasmaIcon");
  p.crosshair[0] = Load("CrossHair");
  // Place 0 is the plain crosshair; 1 to 6 are the stages shown after a lock.
  for (int32_t i = 1; i < 7; i++) p.crosshair[i] = Load(FormatText("CrossLock%d", i));
  p.cockpitkeybar = Load("CKEYBAR");
  p.statuskeybar = Load("SKEYBAR");
  for (int32_t i = 0; i < HUDKEYS; i++) p.keys[i] = Load(FormatText("STKEYS%d", i));
}

void Draw(int32_t x, int32_t y, const hudpicture_t& picture) { V_DrawPatch(x, y, HUDSCREEN, picture, false); }

// A readied weapon beyond the picture table falls back to 0, so the result can index the pictures
// and weaponinfo.
int32_t ReadyWeapon() {
  const int32_t w = tzhud.player->readyweapon;
  return w < HUDWEAPONS ? w : 0;
}

// Shows the weapon in hand and, for the two weapons with power-up tables, its current level.
void DrawWeapon(const hudlayout_t& l) {
  const player_t& p = *tzhud.player;
  const int32_t ready = ReadyWeapon();
  Draw(l.weaponx, l.weapony, tzhud.pictures.weapon[ready]);
  const weaponpowerup_t* table = nullptr;
  int32_t count = 0;
  if (p.readyweapon == wp_neutroncannons) table = CannonPowerups, count = p.neutronpowerups;
  if (p.readyweapon == wp_plasmaspreader) table = SpreaderPowerups, count = p.spreaderpowerups;
  if (!table) return;
  // The power-up count selects a table row and is clamped to the table. The level found there
  // counts from 0, so level 0 shows WeaponNumUse1.
  const int32_t level = table[std::clamp(count, 0, NUMWEAPONPOWERUPS - 1)].level;
  Draw(l.levelx, l.levely, tzhud.pictures.numuse[std::clamp(level, 0, HUDWEAPONS - 1)]);
}

// Weapons not owned show their "off" number on the status bar, nothing in the cockpit.
void DrawWeaponNumbers(const hudlayout_t& l, bool cockpit) {
  const player_t& p = *tzhud.player;
  const tzhudpictures_t& pics = tzhud.pictures;
  for (int32_t i = 0; i < HUDWEAPONS; i++) {
    // Slots are 8 pixels apart: slot 3 on the status bar lies at 3 * 8 + 6 = 30.
    const int32_t x = HudWeaponSlots[i] * 8 + l.numberx;
    const hudpicture_t* picture = nullptr;
    // The weapon in hand takes precedence over its owned state. Weapons 7 and 8 appear just
    // through this case, and as the loop reaches them after weapon 1, their highlighted number is
    // drawn over the one already in slot 1.
    if (i == p.readyweapon) picture = &pics.numuse[i];
    else if (i <= 6 && p.weaponowned[i]) picture = &pics.numon[i];
    else if (i <= 6 && !cockpit) picture = &pics.numoff[i];
    if (!picture) continue;
    if (cockpit) V_DrawPatchColorKeyed(x, l.numbery, HUDSCREEN, *picture, false);
    else Draw(x, l.numbery, *picture);
  }
}

// The counts of all ammo types are shown, but an icon marks just the type used by the weapon in
// hand.
void DrawAmmo(const hudlayout_t& l, bool cockpit) {
  const player_t& p = *tzhud.player;
  for (int32_t t = 0; t < NUMAMMO; t++) MN_DrawText(l.ammox[t], l.ammoy[t], FormatText("%d", p.ammo[t]), HUDSCREEN);
  const int32_t type = weaponinfo[ReadyWeapon()].ammo;
  // A weapon whose ammo type lies outside the table has no icon to highlight.
  if (type < 0 || type >= NUMAMMO) return;
  const hudpicture_t& icon = tzhud.pictures.ammo[type];
  if (cockpit) V_DrawPatchColorKeyed(l.iconx[type], l.icony[type], HUDSCREEN, icon, false);
  else Draw(l.iconx[type], l.icony[type], icon);
}

void DrawThreat(int32_t x, int32_t y) {
  // With the shield low the lamp changes every 16 tics; otherwise it stays off.
  const bool on = tzhud.player->lowshield && (leveltime & 16);
  Draw(x, y, tzhud.pictures.threat[on ? 1 : 0]);
}

void DrawBars(int32_t ax, int32_t ay, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  const player_t& p = *tzhud.player;
  TZ_DrawPercentBar(ax, ay, tzhud.pictures.armourbar, p.armorpoints);
  // The shield bar shows the player's health.
  TZ_DrawPercentBar(sx, sy, tzhud.pictures.shieldbar, p.health);
  TZ_DrawPercentBar(ex, ey, tzhud.pictures.energybar, p.energy);
}

void DrawGravityCharges(const hudlayout_t& l) {
  if (tzhud.player->readyweapon == wp_gravitywave)
    TZ_DrawTwoDigits(l.gravityx, l.gravityy, tzhud.player->gravitywavecharge);
}

void DrawKills(const hudlayout_t& l) {
  TZ_DrawCounter(l.killsx, l.killsy, tzhud.player->killcount);
  TZ_DrawCounter(l.totalx, l.killsy, totalkills);
}

void DrawStatusBarHud() {
  const hudlayout_t& l = StatusBarLayout;
  // The background comes first, because the pieces after it are drawn on top.
  Draw(0, 159, tzhud.pictures.statusbar);
  DrawWeapon(l);
  DrawWeaponNumbers(l, false);
  DrawKills(l);
  DrawThreat(290, 175);
  DrawBars(189, 166, 189, 173, 189, 180);
  TZ_DrawLevelTime(93, 189);
  TZ_DrawSpeedGauge(128, 189, tzhud.gaugerow, true);
  TZ_DrawRadar(269, 178, 12);
  DrawAmmo(l, false);
  TZ_DrawPowerIcons();
  TZ_DrawPlasmaBombs();
  DrawGravityCharges(l);
  TZ_DrawDeadMessage();
  TZ_DrawCrosshair();
  TZ_DrawKeyBar(11, 151, tzhud.pictures.statuskeybar);
}

// With the top erased only the lower part of the cockpit stays.
void DrawCockpitHud(bool erasetop) {
  const hudlayout_t& l = CockpitLayout;
  Draw(0, 0, tzhud.pictures.cockpit);
  // Erasing must come after the cockpit picture and before the pieces. The zeroed pixels are
  // skipped by the masked copy, so the view shows there.
  if (erasetop) std::fill_n(ScreenBuffers[HUDSCREEN], ERASETOPBYTES, 0);
  DrawWeapon(l);
  DrawWeaponNumbers(l, true);
  DrawKills(l);
  // The lamp sits at row 23, inside the erased area, so it is left out there.
  if (!erasetop) DrawThreat(147, 23);
  DrawBars(202, 156, 202, 171, 233, 186);
  TZ_DrawLevelTime(107, 183);
  // The cockpit gauge covers the unlit columns with black, while the status bar gauge paints the
  // lit ones.
  TZ_DrawSpeedGauge(136, 148, tzhud.eraserow, false);
  TZ_DrawRadar(163, 171, 15);
  DrawAmmo(l, true);
  TZ_DrawPowerIcons();
  TZ_DrawPlasmaBombs();
  DrawGravityCharges(l);
  TZ_DrawDeadMessage();
  TZ_DrawCrosshair();
  TZ_DrawKeyBar(204, 134, tzhud.pictures.cockpitkeybar);
}

void DrawMinimalHud() {
  DrawBars(2, 179, 2, 186, 2, 193);
  TZ_DrawPowerIcons();
  TZ_DrawPlasmaBombs();
  TZ_DrawDeadMessage();
  TZ_DrawCrosshair();
}

// A full automap gets the status bar at any view size. Otherwise 11 is the cockpit, 12 its lower
// part, 13 the minimal set and anything above that just the death message; 10 and below use the
// status bar.
void ComposeHud() {
  // Starts from an empty screen so that nothing of the last composition remains, such as an
  // expired icon or an old number.
  std::fill_n(ScreenBuffers[HUDSCREEN], VIRTUALWIDTH * VIRTUALHEIGHT, 0);
  const bool mapfull = automapmode == 1;
  if (screenblocks > 13 && !mapfull) TZ_DrawDeadMessage();
  else if (screenblocks == 11 && !mapfull) DrawCockpitHud(false);
  else if (screenblocks == 12 && !mapfull) DrawCockpitHud(true);
  else if (screenblocks == 13 && !mapfull) DrawMinimalHud();
  else DrawStatusBarHud();
}

}  // namespace

void TZ_InitTarnoHud() {
  // A speed of 18 units on both horizontal axes, about 25.5 in all, fills the 15 gauge columns;
  // the factor is about 0.589 columns per unit.
  tzhud.speedfactor = static_cast<float>(15.0 / std::sqrt(2.0 * 18 * 18));
  tzhud.enemies.clear();
  tzhud.friends.clear();
  tzhud.eraserow.fill(BlackColorIndex);
  tzhud.gaugerow = {244, 241, 236, 239, 242, 244, 247};
  LoadPictures(tzhud.pictures);
  // Registers the death message under its name so that a script can replace the text.
  DEH_BindStrings({{"S_PRESS_SPACE_RESTART", &HudDeadMessage}});
}

// Empties the enemy and friend lists; the loaded pictures are not touched.
void TZ_ShutDownTarnoHud() {
  tzhud.enemies = {};
  tzhud.friends = {};
}

void TZ_DrawTarnoHud() {
  // The helpers read the player through tzhud without a test of their own, so this must be set
  // before any of them runs.
  tzhud.player = &players[consoleplayer];
  // Beyond size 13 a living player without the automap has nothing to show, which saves both the
  // composition and the copy.
  if (screenblocks > 13 && automapmode != 1 && tzhud.player->playerstate != PST_DEAD) return;
  if (!ScreenBuffers[HUDSCREEN] || !tzhud.pictures.statusbar.bytes) return;
  // When the flag is clear, the screen composed earlier is copied again, so its contents must last
  // between frames.
  if (interpolateonce) ComposeHud();
  V_CopyRectMasked(0, 0, HUDSCREEN, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
}
