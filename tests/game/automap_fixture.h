// The automap over a level of records made in the test: two rooms of
// 256 x 256 units side by side (A at x 0..256, B at 256..512, B's floor 16
// units up), each one subsector, the player's ship at (256, 128) facing
// north; flats of 64 x 64 made in the test (and one too short), the mark digits and the grey
// palette with its SHADES maps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/m_config.h"
#include "Base/m_defaults.h"
#include "game/am_map.h"
#include "game/am_mapstate.h"
#include "game/am_textured.h"
#include "game/d_event.h"
#include "game/g_game.h"
#include "hud_fixture.h"
#include "level_arrays.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "render_soft/core/r_view.h"
#include "support/test_support.h"
#include "world/g_flowstate.h"
#include "world/p_blockmap.h"
#include "world/p_level.h"
#include "world/p_mobjflags.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

constexpr int16_t ML_SEEN = 0x100;

// Vertices, sectors, lines, segs and subsectors in arrays the level
// pointers are set to.
struct TAutomapLevel {
  std::vector<vertex_t> vertices;
  std::vector<sector_t> sectors;
  std::vector<line_t> lines;
  std::vector<seg_t> segs;
  std::vector<subsector_t> subsectors;

  int32_t Vertex(int32_t x, int32_t y) {
    vertices.push_back({x * 65536, y * 65536, 0});
    return static_cast<int32_t>(vertices.size()) - 1;
  }
  int32_t Sector(int32_t floor, int32_t light, int16_t flat) {
    sector_t s{};
    s.FloorHeight = floor * 65536;
    s.CeilingHeight = 128 * 65536;
    s.LightLevel = static_cast<int16_t>(light);
    s.FloorPicture = flat;
    sectors.push_back(s);
    return static_cast<int32_t>(sectors.size()) - 1;
  }
  int32_t Line(int32_t v1, int32_t v2, int32_t front, int32_t back, int16_t flags = ML_SEEN) {
    line_t l{};
    l.flags = flags;
    l.sidenum[0] = front;
    l.sidenum[1] = back;
    lines.push_back(l);
    ends.push_back({v1, v2, front, back});
    return static_cast<int32_t>(lines.size()) - 1;
  }
  // A subsector of segs along the vertex loop; line -1 makes a split seg.
  void Subsector(int32_t sector, const std::vector<std::pair<int32_t, int32_t>>& vertexlines) {
    subsector_t ss{};
    ss.numlines = static_cast<int32_t>(vertexlines.size());
    ss.firstline = static_cast<int32_t>(segrecords.size());
    subsectors.push_back(ss);
    subsectorsectors.push_back(sector);
    for (size_t k = 0; k < vertexlines.size(); k++)
      segrecords.push_back({vertexlines[k].first, vertexlines[(k + 1) % vertexlines.size()].first,
                            vertexlines[k].second});
  }
  // Points the records at each other and the level at the records.
  void Install() {
    for (size_t i = 0; i < lines.size(); i++) {
      lines[i].Vertex1 = &vertices[ends[i].v1];
      lines[i].Vertex2 = &vertices[ends[i].v2];
      lines[i].FrontSector = ends[i].front >= 0 ? &sectors[ends[i].front] : nullptr;
      lines[i].BackSector = ends[i].back >= 0 ? &sectors[ends[i].back] : nullptr;
    }
    segs.clear();
    for (const TSegEnds& s : segrecords) {
      seg_t seg{};
      seg.Vertex1 = &vertices[s.v1];
      seg.Vertex2 = &vertices[s.v2];
      seg.linedef = s.line >= 0 ? &lines[s.line] : nullptr;
      segs.push_back(seg);
    }
    for (size_t i = 0; i < subsectors.size(); i++) subsectors[i].Sector = &sectors[subsectorsectors[i]];
    InstallLevelArrays(vertices, sectors, lines);
    Segs = segs.data();
    NumSegs = static_cast<int32_t>(segs.size());
    Subsectors = subsectors.data();
    NumSubsectors = static_cast<int32_t>(subsectors.size());
  }

 private:
  struct TLineEnds {
    int32_t v1, v2, front, back;
  };
  struct TSegEnds {
    int32_t v1, v2, line;
  };
  std::vector<TLineEnds> ends;
  std::vector<TSegEnds> segrecords;
  std::vector<int32_t> subsectorsectors;
};

// Room A (flat 0, light 255) and room B (flat 1, light 160, floor 16 up),
// every line seen; line 6 is the shared one.
inline TAutomapLevel TwoRoomLevel() {
  TAutomapLevel level;
  const int32_t v0 = level.Vertex(0, 0), v1 = level.Vertex(256, 0), v2 = level.Vertex(512, 0);
  const int32_t v3 = level.Vertex(512, 256), v4 = level.Vertex(256, 256), v5 = level.Vertex(0, 256);
  const int32_t a = level.Sector(0, 255, 0), b = level.Sector(16, 160, 1);
  const int32_t l0 = level.Line(v0, v1, a, -1), l1 = level.Line(v1, v2, b, -1), l2 = level.Line(v2, v3, b, -1);
  const int32_t l3 = level.Line(v3, v4, b, -1), l4 = level.Line(v4, v5, a, -1), l5 = level.Line(v5, v0, a, -1);
  const int32_t shared = level.Line(v1, v4, b, a);
  level.Subsector(a, {{v0, l0}, {v1, shared}, {v4, l4}, {v5, l5}});
  level.Subsector(b, {{v1, l1}, {v2, l2}, {v3, l3}, {v4, shared}});
  return level;
}

// A flat whose texel (u, v) (v counted from the bottom row up) holds
// 64 + u / 8 + 8 x (v / 8) on a dark cross through the corner texel 0.
inline std::string FixtureFlat(int32_t base) {
  std::string flat(4096, '\0');
  for (int32_t row = 0; row < 64; row++)
    for (int32_t u = 0; u < 64; u++) {
      const int32_t v = 63 - row;
      const bool cross = u < 2 || v < 2;
      flat[row * 64 + u] = static_cast<char>(cross ? base / 4 : base + u / 8 + 8 * (v / 8));
    }
  return flat;
}

class TAutomapTest : public THudTest {
 protected:
  void SetUp() override {
    THudTest::SetUp();
    saved = {allowautomapoverlay, allowautomaprotate, texturedautomap, automapgrid, usemultithread};
    allowautomapoverlay = true;
    allowautomaprotate = false;
    texturedautomap = false;
    automapgrid = false;
    usemultithread = false;
    AM_ResetState();
    gamescreen = GS_LEVEL;
    gameepisode = gamemap = 1;
    config_netgame = false;
    deathmatch = 0;
    consoleplayer = 0;
    for (player_t& p : players) p = {};
    for (bool& in : playeringame) in = false;
    playeringame[0] = true;
    ship = {};
    ship.x = 256 * 65536;
    ship.y = 128 * 65536;
    ship.angle = ANG90;
    ship.player = &players[0];
    players[0].mo = &ship;
    BlockMapOrgX = BlockMapOrgY = 0;
    viewactive = true;
  }
  void TearDown() override {
    AM_ShutDown();
    AM_ResetState();
    R_FreeColormapData();
    R_FreeFlats();
    P_ClearLevelArrays();
    for (player_t& p : players) p = {};
    allowautomapoverlay = saved.overlay;
    allowautomaprotate = saved.rotate;
    texturedautomap = saved.textured;
    automapgrid = saved.grid;
    usemultithread = saved.multithread;
    THudTest::TearDown();
  }

  // The lumps (the marks unless told otherwise), the frame, the flats and
  // colormaps, AM_Init and the level.
  void Start(int32_t width = 640, int32_t height = 400, bool marks = true) {
    AddFonts();
    Add("SHADES", TestShades());
    Marker("F_START");
    Add("FLOOR1", FixtureFlat(96));
    Add("FLOOR2", FixtureFlat(160));
    Add("SHORTF", std::string(1000, '\x05'));
    Marker("F_END");
    if (marks)
      for (int32_t i = 0; i < 10; i++) Add(FormatText("DOSSA0%d", '0' + i), PlainPatch(3, 4, 200 + i));
    THudTest::Start(width, height, Palette());
    R_InitFlatTable();
    R_InitColormapData();
    AM_Init();
    level.Install();
  }

  // The grey ramp with pure blue, yellow, green and light red at 241..244,
  // so that each reference colour has an index of its own.
  static std::string Palette() {
    std::string palette = GreyPalette();
    palette.replace(241 * 3, 12, std::string("\0\0\xFF\xFF\xFF\0\0\xFF\0\xFF\x80\x80", 12));
    return palette;
  }
  static bool Key(int32_t key, evtype_t type = ev_keydown) {
    return AM_HandleEvent(event_t{type, key, 0, 0});
  }
  static std::string Message() { return players[0].message; }
  static uint8_t Pixel(int32_t x, int32_t y) { return ScreenBuffers[0][y * ScreenWidth + x]; }
  static void ClearFrame(uint8_t value = 0) {
    std::fill_n(ScreenBuffers[0], static_cast<size_t>(ScreenWidth) * ScreenHeight, value);
  }

  TAutomapLevel level = TwoRoomLevel();
  mobj_t ship{};
  struct {
    bool overlay, rotate, textured, grid, multithread;
  } saved{};
};
