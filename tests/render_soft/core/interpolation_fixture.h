// A small world for frame interpolation: sectors, lines and sides, one
// subsector under the console player, map objects in the thinker ring, the
// game tic and tic start time through the render hooks, and the fake clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_clock.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_interpolation.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_mobj.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_thinker.h"
#include "world/r_interpolation.h"

inline int32_t FixtureTic = 1;

// The nanoseconds after which I_GetFracTics reads the 16.16 value.
inline int64_t NanosecondsFor(int64_t fractics) {
  constexpr int64_t unit = int64_t{TICRATE} * 65536;
  return (fractics * 1'000'000'000 + unit - 1) / unit;
}

class TInterpolationWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = {Sectors, NumSectors, Sides, NumSides, Lines, NumLines, Subsectors, NumSubsectors, Nodes, NumNodes};
    savedsettings = {interpolate, interpolateoncapped, interpolateprecise, usemultithread};
    savedplayer = players[consoleplayer];
    interpolateprecise = usemultithread = false;
    R_RenderHooks = {};
    R_RenderHooks.GameTic = [] { return FixtureTic; };
    FixtureTic = 1;
    I_ResetClock();
    I_SetFakeClockForTests(0);
    I_GetFracTics();  // the first reading is time 0
    P_InitThinkers();
    R_ShutDownInterpolation();
    R_InitInterpolations();
    R_CountDownInterpolationSkip();
    Sectors3(3);
    player_t& p = players[consoleplayer];
    p = player_t{};
    p.mo = Spawn(0, 0, true);
  }
  void TearDown() override {
    R_ShutDownInterpolation();
    P_InitThinkers();
    std::tie(Sectors, NumSectors, Sides, NumSides, Lines, NumLines, Subsectors, NumSubsectors, Nodes, NumNodes) = saved;
    std::tie(interpolate, interpolateoncapped, interpolateprecise, usemultithread) = savedsettings;
    players[consoleplayer] = savedplayer;
    R_RenderHooks = {};
    I_ResetClock();
    C_ResetCmds();
  }

  // count sectors, the first under the player; two lines with a special share
  // side 0, a third line owns sides 1 and 2.
  void Sectors3(int32_t count) {
    sectors.assign(count, sector_t{});
    for (sector_t& s : sectors) s.CeilingHeight = 128 * FRACUNIT;
    sides.assign(3, side_t{});
    lines.assign(3, line_t{});
    for (line_t& l : lines) l.sidenum[0] = l.sidenum[1] = -1;
    lines[0].Special = lines[1].Special = 1;
    lines[0].sidenum[0] = lines[1].sidenum[1] = 0;
    lines[2].wallflags = 0x10;
    lines[2].sidenum[0] = 1;
    lines[2].sidenum[1] = 2;
    subsector = {};
    subsector.Sector = &sectors[0];
    Sectors = sectors.data();
    NumSectors = count;
    Sides = sides.data();
    NumSides = 3;
    Lines = lines.data();
    NumLines = 3;
    Subsectors = &subsector;
    NumSubsectors = 1;
    Nodes = nullptr;
    NumNodes = 0;
  }

  mobj_t* Spawn(fixed_t x, fixed_t y, bool forplayer) {
    mobjs.push_back(std::make_unique<mobj_t>());
    mobj_t* mo = mobjs.back().get();
    mo->x = x;
    mo->y = y;
    mo->thinker.function = P_MobjThinker;
    if (forplayer) mo->player = &players[consoleplayer];
    mo->spriteframe = renderframe - 1;
    P_AddThinker(&mo->thinker);
    return mo;
  }

  // Records the current values as the next tic.
  void StoreTic() {
    ++FixtureTic;
    R_StoreInterpolationData();
  }

  // The fraction of the frame: the clock at that point after the tic start.
  static void At(int32_t fraction) {
    I_ResetClock();
    I_SetFakeClockForTests(0);
    I_GetFracTics();
    I_AdvanceFakeClock(NanosecondsFor(fraction));
  }

  // Every byte the items and things can touch.
  std::vector<uint8_t> Snapshot() const {
    std::vector<uint8_t> bytes;
    auto add = [&](const void* p, size_t n) {
      const auto* b = static_cast<const uint8_t*>(p);
      bytes.insert(bytes.end(), b, b + n);
    };
    add(sectors.data(), sectors.size() * sizeof(sector_t));
    add(sides.data(), sides.size() * sizeof(side_t));
    for (const auto& mo : mobjs) add(&mo->x, sizeof(fixed_t) * 3), add(&mo->angle, sizeof(angle_t));
    add(&players[consoleplayer], sizeof(player_t));
    return bytes;
  }

  std::vector<sector_t> sectors;
  std::vector<side_t> sides;
  std::vector<line_t> lines;
  subsector_t subsector{};
  std::vector<std::unique_ptr<mobj_t>> mobjs;
  player_t savedplayer{};
  std::tuple<sector_t*, int32_t, side_t*, int32_t, line_t*, int32_t, subsector_t*, int32_t, node_t*, int32_t> saved;
  std::tuple<bool, bool, bool, bool> savedsettings;
};
