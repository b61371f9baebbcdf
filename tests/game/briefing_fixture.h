// A briefing script as "MissionBrief[1][1]" under the converted data's alias,
// the fixture fonts and colormaps, a palette with pure red at 200 and pure
// blue at 201, and a level made of records given in the test.
#pragma once

#include <string>
#include <vector>

#include "Base/m_defaults.h"
#include "game/d_frame.h"
#include "game/tz_briefing.h"
#include "game/tz_briefingmap.h"
#include "hud_fixture.h"
#include "level_arrays.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/w_aliases.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_player.h"

constexpr uint8_t FIXTURERED = 200, FIXTUREBLUE = 201;

// Lines between points in map units, each with the sectors given by index
// (-1 none), kept in arrays the level pointers are set to.
struct TBriefingLevel {
  struct TLine {
    int32_t x1, y1, x2, y2;
    int32_t front, back;
    int16_t flags = 0;
    uint32_t wallflags = 0;
  };
  std::vector<vertex_t> vertices;
  std::vector<sector_t> sectors;
  std::vector<line_t> lines;

  // Sectors with the identity transform and the given briefing flags.
  TBriefingLevel(const std::vector<int32_t>& sectorflags, const std::vector<TLine>& records) {
    sectors.resize(sectorflags.size());
    for (size_t i = 0; i < sectors.size(); i++) {
      sectors[i].xmul = sectors[i].ymul = 1;
      sectors[i].gamesectorflags = sectorflags[i];
    }
    vertices.reserve(records.size() * 2);
    for (const TLine& r : records) {
      vertices.push_back({r.x1 * 65536, r.y1 * 65536, 0});
      vertices.push_back({r.x2 * 65536, r.y2 * 65536, 0});
      line_t line{};
      line.Vertex1 = &vertices[vertices.size() - 2];
      line.Vertex2 = &vertices.back();
      line.flags = static_cast<int16_t>(r.flags | (r.back >= 0 ? ML_TWOSIDED : 0));
      line.wallflags = r.wallflags;
      line.FrontSector = r.front >= 0 ? &sectors[static_cast<size_t>(r.front)] : nullptr;
      line.BackSector = r.back >= 0 ? &sectors[static_cast<size_t>(r.back)] : nullptr;
      lines.push_back(line);
    }
  }
  void Install() { InstallLevelArrays(vertices, sectors, lines); }
};

// The two rooms of the strip tests: A (0..1024 x 0..512) one-sided, B beside
// it along x, joined by a two-sided line; B's far corner holds a line into a
// hidden sector (red) and lines left out by each filter.
inline TBriefingLevel TwoRooms() {
  using L = TBriefingLevel::TLine;
  return TBriefingLevel({0, 0, 0x20},
                        {L{0, 0, 1024, 0, 0, -1}, L{0, 512, 0, 0, 0, -1}, L{1024, 512, 0, 512, 0, -1},
                         L{1024, 0, 1024, 512, 0, 1},  // the door between the rooms
                         L{1024, 0, 2048, 0, 1, -1}, L{2048, 512, 1024, 512, 1, -1}, L{2048, 0, 2048, 256, 1, -1},
                         L{2048, 256, 2048, 512, 1, 2},   // into the hidden sector: red
                         L{1500, 100, 1900, 400, 2, -1},  // the hidden sector's own wall
                         L{1200, 300, 1800, 300, 1, -1, 0x800},
                         L{1200, 200, 1800, 200, 1, -1, 0, WF_NOBRIEFING},
                         L{-4000, 0, -4000, 512, 1, -1, 0x800}});  // would widen the bounds
}

// The room of the transform checks: (0, 0) to (256, 128), one sector.
inline TBriefingLevel Room() {
  using L = TBriefingLevel::TLine;
  return TBriefingLevel({0}, {L{0, 0, 256, 0, 0, -1}, L{256, 0, 256, 128, 0, -1}, L{256, 128, 0, 128, 0, -1},
                              L{0, 128, 0, 0, 0, -1}});
}

// The screen's pictures: the background in 40, the edges in colours that
// change along them (so a moved last tile shows), the corners plain, and
// "PIC" of 40 x 20 with a top offset of 3; `left` names one to leave out.
inline void AddBriefingScreenLumps(TWadWriter& wad, const std::string& left = "") {
  const auto down = [](int32_t width, int32_t first) {
    return PatchBytes(8, std::vector<TTestColumn>(static_cast<size_t>(width), TTestColumn{PostOf(0, 8, first)}));
  };
  std::vector<TTestColumn> picture;
  for (int32_t x = 0; x < 40; x++) picture.push_back({PostOf(0, 20, 60 + x)});
  const std::vector<std::pair<std::string, std::string>> lumps = {
      {"BACKIMG", PlainPatch(64, 64, 40)}, {"brdr_t", SolidPatch(8, 3, 100)},  {"brdr_b", SolidPatch(8, 3, 110)},
      {"brdr_l", down(3, 120)},            {"brdr_r", down(3, 140)},           {"brdr_tl", PlainPatch(4, 4, 160)},
      {"brdr_tr", PlainPatch(4, 4, 161)},  {"brdr_bl", PlainPatch(4, 4, 162)}, {"brdr_br", PlainPatch(4, 4, 163)},
      {"PIC", PatchBytes(20, picture, 0, 3)}};
  for (const auto& [name, bytes] : lumps)
    if (name != left) AddLump(wad, name, bytes);
}

class TBriefingTest : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    saved = {pilotname, gameepisode, gamemap, gamescreen, wipegamescreen};
    pilotname = "ACE";
    gameepisode = gamemap = 1;
    for (player_t& p : players) p = {};
    for (bool& in : playeringame) in = false;
    playeringame[0] = true;
  }
  void TearDown() override {
    TZ_ShutDownTarnoAlias();
    R_FreeColormapData();
    P_ClearLevelArrays();
    for (player_t& p : players) p = {};
    for (bool& in : playeringame) in = false;
    playeringame[0] = true;
    pilotname = saved.pilotname;
    gameepisode = saved.episode;
    gamemap = saved.map;
    gamescreen = saved.screen;
    wipegamescreen = saved.wipe;
    THudTest::TearDown();
  }

  // A fresh fixture for the next case of a table.
  void Restart() {
    TearDown();
    wad.Clear();
    SetUp();
  }

  // The lumps so far, the fonts, the script (none when null) and the screens.
  void Start(const char* script) {
    AddFonts();
    std::string palette = GreyPalette();
    palette.replace(FIXTURERED * 3, 6, std::string("\xFF\0\0\0\0\xFF", 6));
    Add("SHADES", TestShades());
    Add("TARNOINF", "BRIEF_11=MissionBrief[1][1]\r\n");
    if (script) Add("BRIEF_11", script);
    THudTest::Start(320, 200, palette);
    TCapturePrint quiet;
    TZ_InitTarnoAlias();
    R_InitColormapData();
  }

  // Loads the script; the warnings it printed.
  std::string Load(const char* script, int32_t* count = nullptr) {
    Start(script);
    TCapturePrint capture;
    const int32_t n = TZ_LoadBriefing();
    if (count) *count = n;
    return capture.Text();
  }

  // One tic with the console player's buttons.
  static void Tic(uint8_t buttons = 0) {
    players[0].cmd.buttons = buttons;
    TZ_BriefingTicker();
  }

  struct {
    std::string pilotname;
    int32_t episode, map;
    gamescreen_t screen;
    int32_t wipe;
  } saved{};
};
