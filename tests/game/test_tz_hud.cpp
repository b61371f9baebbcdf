// The cockpit HUD: its pieces computed from the HUD player, and screen 3 of
// each layout drawn from fixture pictures of plain colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/d_ticks.h"
#include "game/mn_text.h"
#include "game/tz_hud.h"
#include "game/tz_hudparts.h"
#include "golden_fixture.h"
#include "hud_fixture.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/w_aliases.h"
#include "scripting/deh_main.h"
#include "world/p_blockmap.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_mobjspawn.h"
#include "world/p_player.h"
#include "world/p_ticker.h"

namespace {

// Draws HUD pieces into screen 3 and checks them mostly by colour, since the fixture pictures are
// plain rectangles. CockpitHud loads them, sets up one ship and player and points tzhud at that
// player; the tests then change the player or globals such as leveltime and screenblocks and call
// one piece directly or the whole HUD through TZ_DrawTarnoHud. Text is checked by drawing the
// expected string on screen 4 and comparing the screens. CockpitRadar adds a blockmap in which the
// radar finds its things. The whole HUD is composed afresh when interpolateonce is set, so tests
// that expect a new picture raise it first.
constexpr fixed_t U = FRACUNIT;

struct TPicture {
  int32_t width, height, colour;
};

// Each HUD picture a plain rectangle of its own colour; the backgrounds are
// colour 124, the one the radar pulses.
TPicture PictureFor(const std::string& name) {
  static const std::map<std::string, TPicture> fixed = {
      {"COCKPIT", {320, 200, 124}},     {"StatusBarImage", {320, 41, 124}}, {"ThreatOffMap", {16, 8, 90}},
      {"ThreatOnMap", {16, 8, 91}},     {"ArmourBar", {60, 5, 100}},        {"ShieldBar", {60, 5, 101}},
      {"EnergyBar", {60, 5, 102}},      {"PlasmaIcon", {36, 20, 140}},      {"CrossHair", {16, 16, 150}},
      {"CKEYBAR", {52, 12, 160}},       {"SKEYBAR", {52, 12, 161}},
      {"EnhancedEPCWeaponPicture", {40, 20, 48}}, {"SuperEPCWeaponPicture", {40, 20, 49}},
  };
  if (auto it = fixed.find(name); it != fixed.end()) return it->second;
  // Meaningful just for names that end in a digit; the exact names without one are answered by the
  // table above.
  const int32_t n = name.back() - '0';
  if (name.starts_with("Weapon") && name.ends_with("Image")) return {40, 20, 40 + name[6] - '0'};
  if (name.starts_with("WeaponNumOn")) return {6, 6, 60 + n};
  if (name.starts_with("WeaponNumOff")) return {6, 6, 70 + n};
  if (name.starts_with("WeaponNumUse")) return {6, 6, 80 + n};
  if (name.starts_with("StatAmmo")) return {8, 8, 110 + n};
  // The digit used is the second character after the prefix, index 12, whereas weapon images take
  // index 6 and the other families the last character.
  if (name.starts_with("PowerUpIcon")) return {16, 16, 130 + name[12] - '0'};
  if (name.starts_with("CrossLock")) return {16, 16, 150 + n};
  // Whatever no earlier rule matched ends here, so a new picture name gets a key's size and a
  // colour from its last character, not an error.
  return {6, 8, 170 + n};  // STKEYS
}

class CockpitHud : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    // Distinct small indices let the radar tests tell the centre (2), friends (3) and enemies (4)
    // apart.
    BlackColorIndex = 1, DarkBlueColorIndex = 2, BlueColorIndex = 3, YellowColorIndex = 4;
    saved = {screenblocks, drawcrosshair, drawkeybar};
    screenblocks = 10;
    drawcrosshair = drawkeybar = true;
    automapmode = 0;
    consoleplayer = 0;
    leveltime = 0;
    totalkills = 0;
    for (player_t& p : players) p = {};
    ship = {};
    players[0].mo = &ship;
    ship.player = &players[0];
    AddFonts();
    std::vector<std::string> names = TarnoHudPictureNames();
    // AddFonts has already supplied the FNTA glyphs, which plain rectangles must not replace.
    std::erase_if(names, [](const std::string& n) { return n.starts_with("FNTA"); });
    AddHudPictures(wad, names, [](const std::string& n) {
      const TPicture p = PictureFor(n);
      return PlainPatch(p.width, p.height, p.colour);
    });
    // The lumps have to be in place before Start, and the aliases before TZ_InitTarnoHud, since
    // picture names such as StatusBarImage are longer than the eight characters of a lump name.
    Start();
    TZ_InitTarnoAlias();
    TZ_InitTarnoHud();
    tzhud.player = &players[0];
    Clear();
  }
  void TearDown() override {
    TZ_ShutDownTarnoHud();
    TZ_ShutDownTarnoAlias();
    tzhud = {};
    screenblocks = saved.blocks, drawcrosshair = saved.crosshair, drawkeybar = saved.keybar;
    players[0] = {};
    leveltime = totalkills = 0;
    // CockpitRadar points these globals at its own members, which are gone after the test, so they
    // must not stay set.
    BlockThings = nullptr;
    BlockMapLump = nullptr;
    THudTest::TearDown();
  }

  // Colour 0 then stands for a pixel that nothing was drawn on.
  static void Clear() { std::fill_n(ScreenBuffers[HUDSCREEN], 64000, 0); }
  static uint8_t At(int32_t x, int32_t y) { return ScreenBuffers[HUDSCREEN][y * 320 + x]; }
  // The columns of row y in [from, to) that hold the colour.
  static std::vector<int32_t> Columns(int32_t y, int32_t from, int32_t to, uint8_t colour) {
    std::vector<int32_t> found;
    for (int32_t x = from; x < to; x++)
      if (At(x, y) == colour) found.push_back(x);
    return found;
  }

  struct {
    int32_t blocks;
    bool crosshair, keybar;
  } saved{};
  mobj_t ship{};
};

TEST_F(CockpitHud, PercentBarsCutAtTheValueWithThePixelUnderTheirCorner) {
  const hudpicture_t& bar = tzhud.pictures.armourbar;  // 60 x 5 of colour 100
  // The lit width is 60 * value / 100, cut down: 99 gives 59.4 and so 59 columns, and 1 gives none
  // although the bar counts as drawn. Zero and negative values draw nothing, and values above 100
  // stop at the full width.
  struct Case {
    int32_t value;
    int32_t lit;  // columns of colour 100 in each row; -1 nothing drawn at all
  } cases[] = {{0, -1}, {-5, -1}, {1, 0}, {50, 30}, {99, 59}, {100, 60}, {250, 60}};
  for (const Case& c : cases) {
    Clear();
    // The pixel under the corner fills what the value leaves.
    for (int32_t y = 40; y < 45; y++) std::fill_n(ScreenBuffers[HUDSCREEN] + y * 320 + 10, 60, 7);
    // With value 50, columns 10 to 39 turn to 100 and columns 40 to 69 hold the 7 found at (10,
    // 40).
    TZ_DrawPercentBar(10, 40, bar, c.value);
    for (int32_t y = 40; y < 45; y++) {
      const auto lit = Columns(y, 0, 320, 100);
      const auto held = Columns(y, 0, 320, 7);
      if (c.lit < 0) {
        EXPECT_TRUE(lit.empty()) << c.value;
        EXPECT_EQ(held.size(), 60u) << c.value;
        continue;
      }
      EXPECT_EQ(lit.size(), static_cast<size_t>(c.lit)) << c.value;
      if (!lit.empty()) EXPECT_EQ(lit.front(), 10) << c.value;
      EXPECT_EQ(held.size(), static_cast<size_t>(60 - c.lit)) << c.value;
      if (!held.empty()) EXPECT_EQ(held.front(), 10 + c.lit) << c.value;
    }
  }
}

TEST_F(CockpitHud, LevelTimeShowsMinutesAndSecondsUntilItSucks) {
  // At 35 tics a second, 2100 tics are one minute and 209965 are 5999 s, or 99:59. The text
  // changes on the very next tic, not a full second later.
  struct Case {
    int32_t tics;
    std::string minutes, seconds;
  } cases[] = {{0, "00:", "00"}, {2100, "01:", "00"}, {2100 + 35 * 7, "01:", "07"}, {209965, "99:", "59"},
               {209966, "SUCKS", ""}};
  for (const Case& c : cases) {
    Clear();
    leveltime = c.tics;
    TZ_DrawLevelTime(100, 50);
    std::fill_n(ScreenBuffers[4], 64000, 0);
    MN_DrawText(100, 50, c.minutes, 4);
    MN_DrawText(114, 50, c.seconds, 4);
    // Comparing the whole screens also catches pixels drawn outside the expected text.
    EXPECT_TRUE(std::equal(ScreenBuffers[3], ScreenBuffers[3] + 64000, ScreenBuffers[4])) << c.tics;
    // Rules out two blank screens, which would compare equal as well.
    EXPECT_NE(At(100, 50), 0) << c.tics;
  }
}

TEST_F(CockpitHud, CountersArePaddedAndCapped) {
  // Anything above 999 shows as 999, which keeps a counter at three digits.
  struct Case {
    int32_t value;
    const char* text;
  } cases[] = {{7, "007"}, {998, "998"}, {999, "999"}, {12345, "999"}};
  for (const Case& c : cases) {
    Clear();
    TZ_DrawCounter(10, 10, c.value);
    std::fill_n(ScreenBuffers[4], 64000, 0);
    MN_DrawText(10, 10, c.text, 4);
    EXPECT_TRUE(std::equal(ScreenBuffers[3], ScreenBuffers[3] + 64000, ScreenBuffers[4])) << c.value;
  }
}

TEST_F(CockpitHud, SpeedGaugeLightsAColumnPerStepOfSpeed) {
  EXPECT_FLOAT_EQ(tzhud.speedfactor, 0.5892557f);
  // A speed of 10 times the factor 0.589 is 5.89 steps, which lights six columns, two pixels
  // apart, from x 50 to 60. With fill false the rest of the 15 columns is drawn instead, ending at
  // x 50: 15 - 6 = 9 columns from 34. The direction of the momentum does not matter, and 40 units,
  // 23.6 steps, stop at 15 columns.
  struct Case {
    fixed_t momx, momy;
    bool fill;
    std::vector<int32_t> columns;
  } cases[] = {
      {10 * U, 0, true, {50, 52, 54, 56, 58, 60}},
      {10 * U, 0, false, {34, 36, 38, 40, 42, 44, 46, 48, 50}},
      {0, -10 * U, true, {50, 52, 54, 56, 58, 60}},
      {0, 0, true, {}},
      {0, 0, false, {22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, 50}},
      {40 * U, 0, true, {50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78}},
      {40 * U, 0, false, {}},
  };
  for (const Case& c : cases) {
    Clear();
    ship.momx = c.momx, ship.momy = c.momy;
    TZ_DrawSpeedGauge(50, 30, tzhud.gaugerow, c.fill);
    const uint8_t rows[7] = {244, 241, 236, 239, 242, 244, 247};
    for (int32_t r = 0; r < 7; r++)
      EXPECT_EQ(Columns(30 + r, 0, 320, rows[r]), c.columns) << c.momx << " " << c.momy << " row " << r;
    // The gauge is seven rows high, so its first and last colours must not turn up just above or
    // below it.
    EXPECT_TRUE(Columns(29, 0, 320, 244).empty());
    EXPECT_TRUE(Columns(37, 0, 320, 247).empty());
  }
}

// Map objects filed in a 64 x 64-cell blockmap from (0, 0).
class CockpitRadar : public CockpitHud {
 protected:
  void SetUp() override {
    CockpitHud::SetUp();
    cells.assign(64 * 64, {});
    lists.assign(64 * 64, {});
    // The blockmap globals hold raw pointers into these members, so cells must not be resized from
    // here on; tests empty its elements in place.
    BlockThings = cells.data();
    BlockMapLump = header;
    BlockMapOrgX = BlockMapOrgY = 0;
    BlockMapWidth = BlockMapHeight = 64;
    BlockMapColumnLimit = BlockMapRowLimit = -257;
    // The grid spans 64 * 128 = 8192 units, which puts the ship in its middle with 32 cells on
    // each side, well beyond the 12 cells the radar is asked for.
    ship.x = ship.y = 4096 * U;
    ship.health = 100;
    // The cell lists keep pointers to the elements, so the vector must not reallocate: at most 16
    // things may exist at a time.
    things.reserve(16);
  }
  mobj_t* Thing(fixed_t x, fixed_t y, uint32_t flags, uint32_t flags2 = 0, int32_t health = 10) {
    things.push_back({});
    mobj_t* mo = &things.back();
    mo->x = x, mo->y = y, mo->flags = flags, mo->flags2_ex = flags2, mo->health = health;
    // A shift by 23 drops the 16 fraction bits and divides by 128, the cell size. The position has
    // to lie inside the grid, as nothing here checks the index.
    const int32_t cell = (y >> 23) * 64 + (x >> 23);
    lists[cell].push_back(mo);
    // Growing the list may move its storage, so the cell's pointer is refreshed on each addition.
    cells[cell].items = lists[cell].data();
    cells[cell].count = cells[cell].capacity = static_cast<int32_t>(lists[cell].size());
    return mo;
  }
  int32_t header[4] = {};
  std::vector<blockthings_t> cells;
  std::vector<std::vector<void*>> lists;
  std::vector<mobj_t> things;
};

TEST_F(CockpitRadar, ThingsLandRotatedAroundTheCentre) {
  leveltime = 16;  // phase 2: the background stays
  const fixed_t ahead = 12 * 128 * U;
  // One pixel stands for one cell of 128 units, so 12 cells ahead of a ship at angle 0 lands 12
  // pixels above the centre, at y 88. Rounding down turns -3.5 cells into -4, hence y 96 in the
  // last row. To be drawn, a thing needs health and either MF_COUNTKILL or the friend flag, and
  // 129 units more put it out of range.
  struct Case {
    fixed_t dx, dy;
    uint32_t flags, flags2;
    int32_t health;
    int32_t px, py;  // -1: not drawn
    uint8_t colour;
  } cases[] = {
      {ahead, 0, MF_COUNTKILL, 0, 10, 100, 88, 4},
      // Rounded down against the table's quarter turn (sine 65,535, cosine -3):
      // one column right and one row short.
      {-ahead, 0, MF_COUNTKILL, 0, 10, 101, 111, 4},
      {0, ahead, MF_COUNTKILL, 0, 10, 88, 100, 4},
      {ahead + 129 * U, 0, MF_COUNTKILL, 0, 10, -1, -1, 0},
      {ahead, 0, MF_COUNTKILL, 0, 0, -1, -1, 0},
      {ahead, 0, 0, 0, 10, -1, -1, 0},
      {ahead, 0, 0, MF2_EX_FRIEND, 10, 100, 88, 3},
      {3 * 128 * U + 64 * U, 0, MF_COUNTKILL, 0, 10, 100, 96, 4},
  };
  for (const Case& c : cases) {
    Clear();
    // The things, lists and cells are emptied together; a list left filled would still lead the
    // radar to the previous row's thing.
    things.clear();
    for (auto& l : lists) l.clear();
    for (auto& cell : cells) cell = {};
    Thing(ship.x + c.dx, ship.y + c.dy, c.flags, c.flags2, c.health);
    TZ_DrawRadar(100, 100, 12);
    EXPECT_EQ(At(100, 100), 2) << "centre";
    int32_t drawn = 0;
    // The search reaches eight pixels past the range of 12, so a stray point is counted too.
    for (int32_t y = 80; y <= 120; y++)
      for (int32_t x = 80; x <= 120; x++)
        if (At(x, y) != 0 && !(x == 100 && y == 100)) {
          drawn++;
          EXPECT_EQ(x, c.px) << c.dx / U << "," << c.dy / U;
          EXPECT_EQ(y, c.py) << c.dx / U << "," << c.dy / U;
          EXPECT_EQ(At(x, y), c.colour);
        }
    EXPECT_EQ(drawn, c.px < 0 ? 0 : 1) << c.dx / U << "," << c.dy / U;
  }
}

TEST_F(CockpitRadar, EnemiesHideFriendsAndTheBackgroundPulses) {
  Thing(ship.x + 12 * 128 * U, ship.y, MF_COUNTKILL);
  // Filed after the enemy in the same cell, so simply drawing the list in order would leave the
  // friend's colour on top.
  Thing(ship.x + 12 * 128 * U, ship.y, 0, MF2_EX_FRIEND);
  leveltime = 16;
  TZ_DrawRadar(100, 100, 12);
  EXPECT_EQ(At(100, 88), 4);
  // The square's 124 pixels take the phase's colour: 123, 125, then stay.
  for (auto [time, colour] : {std::pair{0, 123}, {8, 125}, {16, 124}, {24, 124}, {32, 123}}) {
    Clear();
    std::fill_n(ScreenBuffers[HUDSCREEN] + 100 * 320 + 80, 40, 124);
    leveltime = time;
    TZ_DrawRadar(100, 100, 12);
    // The square reaches 13 pixels to each side, one more than the range: 100 - 13 = 87 and 100 +
    // 13 = 113. The phase is leveltime / 8 modulo 4, so time 32 is phase 0 again and gives 123.
    EXPECT_EQ(At(87, 100), colour) << time;
    EXPECT_EQ(At(113, 100), colour) << time;
    EXPECT_EQ(At(86, 100), 124) << time << ": outside the square";
  }
  // A dead player's radar only darkens.
  Clear();
  std::fill_n(ScreenBuffers[HUDSCREEN] + 100 * 320 + 80, 40, 124);
  players[0].playerstate = PST_DEAD;
  TZ_DrawRadar(100, 100, 12);
  EXPECT_EQ(At(100, 100), 63);
  EXPECT_EQ(At(100, 88), 0);
  EXPECT_EQ(At(87, 100), 63);
  EXPECT_EQ(At(86, 100), 124);
}

TEST_F(CockpitHud, PowerIconsShowWhileTimersRunAndBlinkAtTheEnd) {
  // Above 128 tics an icon is steady; from 128 down it shows while bit 8 of the timer is set. 120
  // = 64 + 32 + 16 + 8 has that bit, 119 = 64 + 32 + 16 + 7 and 128 do not, so the icon goes on
  // and off every eight tics.
  struct Case {
    int32_t tics;
    bool shown;
  } cases[] = {{0, false}, {129, true}, {128, false}, {120, true}, {119, false}, {8, true}, {7, false}};
  for (const Case& c : cases) {
    Clear();
    players[0] = {};
    players[0].upgrades[up_rapidshield] = c.tics;
    players[0].upgrades[up_rapidenergy] = c.tics;
    players[0].upgrades[up_maneuverjets] = c.tics;
    players[0].upgrades[up_nightvision] = 5000;
    players[0].upgrades[up_alds] = c.tics;
    TZ_DrawPowerIcons();
    for (auto [y, colour] : {std::pair{22, 131}, {42, 132}, {62, 133}, {102, 135}})
      EXPECT_EQ(At(300, y), c.shown ? colour : 0) << c.tics << " y " << y;
    EXPECT_EQ(At(300, 82), 0) << "ultra shields";
  }
  Clear();
  players[0] = {};
  // This icon depends on health, not on a timer: 101 shows it and 100, the edge, does not.
  players[0].health = 101;
  TZ_DrawPowerIcons();
  EXPECT_EQ(At(300, 82), 134);
  players[0].health = 100;
  Clear();
  TZ_DrawPowerIcons();
  EXPECT_EQ(At(300, 82), 0);
}

TEST_F(CockpitHud, CrosshairFollowsTheViewAndTheLock) {
  mobj_t target{};
  // The 16 x 16 picture is centred at (320 - 16) / 2 = 152 and (200 - 16) / 2 = 92. At screen size
  // 10 it is centred in 160 rows, which gives (160 - 16) / 2 = 72. After a lock the pictures
  // advance one per tic, from 151 at tic 0 to 156 at tic 5, and the last one stays.
  struct Case {
    int32_t blocks;
    int32_t since;  // tics since the lock; -1 no lock
    int32_t x, y;
    uint8_t colour;
  } cases[] = {{11, -1, 152, 92, 150}, {10, -1, 152, 72, 150}, {13, 0, 152, 92, 151},
               {13, 4, 152, 92, 155}, {13, 5, 152, 92, 156}, {13, 300, 152, 92, 156}};
  for (const Case& c : cases) {
    Clear();
    screenblocks = c.blocks;
    leveltime = 1000;
    players[0].locktarget = c.since < 0 ? nullptr : &target;
    players[0].locktime = 1000 - c.since;
    TZ_DrawCrosshair();
    EXPECT_EQ(At(c.x, c.y), c.colour) << c.blocks << " " << c.since;
    EXPECT_EQ(At(c.x - 1, c.y), 0);
    EXPECT_EQ(At(c.x + 15, c.y + 15), c.colour);
  }
  const std::function<void()> hidden[] = {
      [] { players[0].playerstate = PST_DEAD; }, [] { automapmode = 1; }, [] { drawcrosshair = false; }};
  for (const auto& hide : hidden) {
    Clear();
    // The screen size is still 13 from the last row above, so a crosshair that was not hidden
    // would cover (152, 92).
    players[0] = {};
    automapmode = 0;
    drawcrosshair = true;
    hide();
    TZ_DrawCrosshair();
    EXPECT_EQ(At(152, 92), 0);
  }
  automapmode = 0;
}

TEST_F(CockpitHud, LayoutFollowsScreenBlocksTheAutomapAndDeath) {
  // Sizes 3 and 10 give the status bar alone, 11 the whole cockpit, 12 the cockpit with its top
  // erased, 13 neither background and 14 no HUD. Automap mode 1 brings the status bar at sizes 11
  // and 14 alike, while mode 2 leaves the cockpit at size 11. A dead player gets a picture even at
  // 14.
  struct Case {
    int32_t blocks;
    int32_t mapmode;
    bool dead;
    uint8_t at0, at159;  // pixels (0, 0) and (0, 159)
    bool copied;
  } cases[] = {
      {10, 0, false, 0, 124, true},  {3, 0, false, 0, 124, true},    {11, 0, false, 124, 124, true},
      {12, 0, false, 0, 124, true},  {13, 0, false, 0, 0, true},     {14, 0, false, 0, 0, false},
      {14, 1, false, 0, 124, true},  {11, 1, false, 0, 124, true},   {14, 0, true, 0, 0, true},
      {11, 2, false, 124, 124, true},
  };
  for (const Case& c : cases) {
    // 9 is neither a blank pixel nor a fixture picture's colour, so it shows whether screen 3 was
    // composed at all.
    std::fill_n(ScreenBuffers[HUDSCREEN], 64000, 9);
    std::fill_n(ScreenBuffers[0], V_ScreensByteSize(0), 0);
    screenblocks = c.blocks;
    automapmode = c.mapmode;
    players[0] = {};
    players[0].mo = &ship;
    players[0].playerstate = c.dead ? PST_DEAD : PST_LIVE;
    interpolateonce = true;
    TZ_DrawTarnoHud();
    if (!c.copied) {
      EXPECT_EQ(At(0, 0), 9) << c.blocks << ": screen 3 untouched";
      EXPECT_EQ(ScreenBuffers[0][0], 0) << c.blocks;
      continue;
    }
    EXPECT_EQ(At(0, 0), c.at0) << c.blocks << " " << c.mapmode;
    EXPECT_EQ(At(0, 159), c.at159) << c.blocks << " " << c.mapmode;
    EXPECT_EQ(ScreenBuffers[0][159 * 320], c.at159) << "copied onto the frame";
  }
  automapmode = 0;
  // Without the interpolate-once flag the last picture is copied again.
  screenblocks = 10;
  std::fill_n(ScreenBuffers[HUDSCREEN], 64000, 9);
  // The 9s play the part of the last picture: they must reach the frame without being composed
  // over.
  interpolateonce = false;
  TZ_DrawTarnoHud();
  EXPECT_EQ(At(0, 0), 9);
  EXPECT_EQ(ScreenBuffers[0][0], 9);
}

TEST_F(CockpitHud, StatusBarPlacesEachPiece) {
  // Weapon slot 1 is checked at x 14 and each further slot 8 to the right, so slot 4 is at 38 and
  // slot 5 at 46; slot s shows number s + 1, hence 65 for slot 4 when owned. Ammo types 0 to 3 use
  // icons 1, 4, 2 and 3, so the icon number cannot be worked out from the type. Without a key, the
  // key bar's own colour 161 shows through.
  struct Case {
    const char* what;
    std::function<void(player_t&)> set;
    int32_t x, y;
    uint8_t colour;
  } cases[] = {
      {"weapon 2 picture", [](player_t& p) { p.readyweapon = wp_standardepc; }, 5, 163, 42},
      {"a weapon past 8 shows picture 0", [](player_t& p) { p.readyweapon = weapontype_t(12); }, 5, 163, 41},
      {"upgraded picture", [](player_t& p) { p.readyweapon = wp_enchancedepc; }, 5, 163, 48},
      {"upgraded number on slot 1", [](player_t& p) { p.readyweapon = wp_superepc; }, 14, 190, 82},
      {"cannon level 1", [](player_t& p) { p.readyweapon = wp_neutroncannons; }, 60, 163, 81},
      {"cannon level 4",
       [](player_t& p) { p.readyweapon = wp_neutroncannons, p.neutronpowerups = 6; }, 60, 163, 84},
      {"spreader level 2",
       [](player_t& p) { p.readyweapon = wp_plasmaspreader, p.spreaderpowerups = 1; }, 60, 163, 82},
      {"owned number", [](player_t& p) { p.weaponowned[4] = 1; }, 38, 190, 65},
      {"missing number", [](player_t&) {}, 46, 190, 76},
      {"ammo type 0 icon", [](player_t& p) { p.readyweapon = wp_standardepc; }, 75, 167, 111},
      {"ammo type 1 icon", [](player_t& p) { p.readyweapon = wp_seekingmissiles; }, 124, 167, 114},
      {"ammo type 2 icon", [](player_t& p) { p.readyweapon = wp_phasetorpedoes; }, 75, 178, 112},
      {"ammo type 3 icon", [](player_t& p) { p.readyweapon = wp_nuke; }, 124, 178, 113},
      {"key bar", [](player_t&) {}, 11, 151, 161},
      {"key 3", [](player_t& p) { p.cards[2] = 1; }, 29, 153, 172},
      {"no key 3", [](player_t&) {}, 29, 153, 161},
      {"threat off", [](player_t& p) { p.lowshield = 1; }, 290, 175, 90},
      {"threat on", [](player_t& p) { p.lowshield = 1, leveltime = 16; }, 290, 175, 91},
      {"plasma icon", [](player_t&) {}, 282, 0, 140},
      {"shield bar", [](player_t& p) { p.health = 100; }, 189, 173, 101},
  };
  screenblocks = 10;
  for (const Case& c : cases) {
    players[0] = {};
    players[0].mo = &ship;
    // A common starting weapon for the rows that do not choose one; the weapon rows overwrite it
    // in their set function.
    players[0].readyweapon = wp_gravitywave;
    // Reset for each row, because the row for the lit threat picture changes this global and not
    // just the player.
    leveltime = 0;
    c.set(players[0]);
    interpolateonce = true;
    TZ_DrawTarnoHud();
    EXPECT_EQ(At(c.x, c.y), c.colour) << c.what;
  }
}

// A dead player's HUD without the HUD itself: whether it is the text alone.
bool DeadHudShows(std::string_view text) {
  // At size 14 a living player gets no HUD, so what appears on screen 3 comes from the death
  // message alone.
  screenblocks = 14;
  players[0].playerstate = PST_DEAD;
  interpolateonce = true;
  TZ_DrawTarnoHud();
  std::fill_n(ScreenBuffers[4], 64000, 0);
  MN_DrawCenteredText(76, text, 4);
  return std::equal(ScreenBuffers[3], ScreenBuffers[3] + 64000, ScreenBuffers[4]);
}

TEST_F(CockpitHud, DeadPlayerSeesTheMessageEvenWithoutAHud) {
  EXPECT_TRUE(DeadHudShows("PRESS SPACE\r\nTO RESTART LEVEL"));
  // DeadHudShows would also hold if neither screen had any text, so rows 76 and 90 are checked for
  // pixels; the second line begins 14 rows below the first.
  EXPECT_NE(std::count(ScreenBuffers[3] + 76 * 320, ScreenBuffers[3] + 77 * 320, 0), 320);
  EXPECT_NE(std::count(ScreenBuffers[3] + 90 * 320, ScreenBuffers[3] + 91 * 320, 0), 320) << "second line";
}

TEST_F(CockpitHud, APatchReplacesTheDeadPlayerMessage) {
  const std::string original = HudDeadMessage;
  // The patch itself contains \R\N, which the parser has to turn into a carriage return and line
  // feed, in capitals too.
  DEH_ParseText("[STRINGS]\nS_PRESS_SPACE_RESTART = GAME\\R\\NOVER\n");
  EXPECT_EQ(HudDeadMessage, "GAME\r\nOVER");
  EXPECT_TRUE(DeadHudShows("GAME\r\nOVER"));
  DEH_ShutDown();
  // The message is a global, so without this later tests would see the patched text.
  HudDeadMessage = original;
}

TEST_F(CockpitHud, PlasmaBombsAndChargesAreTwoDigits) {
  players[0].plasmabombs = 3;
  players[0].readyweapon = wp_gravitywave;
  players[0].gravitywavecharge = 7;
  screenblocks = 10;
  interpolateonce = true;
  TZ_DrawTarnoHud();
  // Drawing the expected digits over a copy changes nothing if the HUD already shows them there; a
  // wrong digit or position would leave the two screens different.
  std::copy_n(ScreenBuffers[3], 64000, ScreenBuffers[4]);
  // The same places drawn again from the texts they should show.
  MN_DrawText(305, 4, "03", 4);
  MN_DrawText(55, 175, "07", 4);
  EXPECT_TRUE(std::equal(ScreenBuffers[3], ScreenBuffers[3] + 64000, ScreenBuffers[4]));
  // Shows that this text really leaves pixels, since overlaying an invisible text would have
  // passed the comparison above.
  Clear();
  MN_DrawText(305, 4, "03", 3);
  EXPECT_NE(std::count(ScreenBuffers[3], ScreenBuffers[3] + 64000, 0), 64000);
}

// One player's state for the pictures of every layout.
void Equip(player_t& p) {
  // The values take in edge cases as well: ammo of 5000 lies above the counters' limit of 999,
  // another ammo type is empty, and both timers are above 128, so their icons do not blink.
  p.health = 50, p.armorpoints = 75, p.energy = 100;
  p.readyweapon = wp_plasmaspreader;
  p.spreaderpowerups = 3;
  p.weaponowned[0] = p.weaponowned[2] = p.weaponowned[4] = 1;
  p.ammo[0] = 12, p.ammo[1] = 5000, p.ammo[2] = 3, p.ammo[3] = 0;
  p.killcount = 7;
  p.plasmabombs = 3;
  p.cards[0] = p.cards[2] = p.cards[5] = 1;
  p.upgrades[up_rapidshield] = 500;
  p.upgrades[up_alds] = 300;
  p.lowshield = 1;
}

TEST_F(CockpitRadar, EachLayoutsPicture) {
  struct Case {
    const char* golden;
    int32_t blocks;
  } cases[] = {{"tz_hud_statusbar", 10}, {"tz_hud_cockpit_erasetop", 12}, {"tz_hud_minimal", 13}};
  for (const Case& c : cases) {
    players[0] = {};
    players[0].mo = &ship;
    Equip(players[0]);
    ship.momx = 10 * U;
    // A quarter turn, so the golden pictures also cover a radar rotated away from angle 0, which
    // the single-point tests use.
    ship.angle = ANG90;
    things.clear();
    Thing(ship.x + 5 * 128 * U, ship.y + 3 * 128 * U, MF_COUNTKILL);
    Thing(ship.x - 7 * 128 * U, ship.y, 0, MF2_EX_FRIEND);
    totalkills = 23;
    // 2291 tics are 65 whole seconds, shown as 01:05. The radar phase is 2291 / 8 = 286, modulo 4
    // = 2, which leaves the background's colour unchanged.
    leveltime = 2100 + 35 * 5 + 16;
    screenblocks = c.blocks;
    interpolateonce = true;
    TZ_DrawTarnoHud();
    ExpectGolden(c.golden, ScreenBuffers[HUDSCREEN], 320, 200);
  }
}

}  // namespace
