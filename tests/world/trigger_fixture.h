// A 512-unit square room whose level lumps (trigger grid, actions, triggers)
// a case gives, and player ships placed in it with a set momentum.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mobj_fixture.h"
#include "tarno_records.h"
#include "world/tz_actions.h"
#include "world/tz_grid.h"
#include "world/tz_records.h"
#include "world/tz_triggers.h"

class TTriggerTest : public TMobjTest {
 protected:
  TMapBuilder Map() override { return Square(512); }

  void TearDown() override {
    TZ_RunActionWatch = nullptr;
    for (bool& present : playeringame) present = false;
    TMobjTest::TearDown();
  }

  // Loads the lumps over the room already in memory; the map grid holds the
  // points given (0, 0 elsewhere).
  void LoadLumps(const std::map<int32_t, int16_t>& cells, const std::vector<std::string>& actions,
                 const std::vector<std::string>& triggers, const std::map<int32_t, mapgridpoint_t>& points = {}) {
    TMapBuilder map = Map();
    map.SetLump(ML_RGRID, "RGRID", TarnoGridLump(cells));
    map.SetLump(ML_RMAPGRID, "RMAPGRID", TarnoMapGridLump(points));
    map.SetLump(ML_RACTION, "RACTION", TarnoTable(actions));
    map.SetLump(ML_RTRIGGER, "RTRIGGER", TarnoTable(triggers));
    const int32_t marker = Install(map);
    P_LoadGrid(P_GetGameLump(marker + ML_RGRID, "RGRID"));
    P_LoadMapGrid(P_GetGameLump(marker + ML_RMAPGRID, "RMAPGRID"));
    P_LoadTarnoSprites(P_GetGameLump(marker + ML_RACTION, "RACTION"));
    P_LoadTarnoTriggers(P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER"));
  }

  // Player p's ship at (x, y) moving by (momx, momy) each tic.
  static mobj_t* Ship(int32_t p, fixed_t x, fixed_t y, fixed_t momx = 0, fixed_t momy = 0) {
    mobj_t* ship = Spawn(MT_PLAYER, ONFLOORZ, x, y);
    ship->momx = momx;
    ship->momy = momy;
    ship->player = &players[p];
    players[p].mo = ship;
    players[p].lasttrigger = -1;
    playeringame[p] = true;
    return ship;
  }

  // Whether the action runs (activated and not finished).
  static bool Running(int32_t action) {
    return TZ_ActionActivated(TarnoActions[action]) == 1 && TZ_ActionFinished(TarnoActions[action]) == 0;
  }

  // The (number, kind) of every action run while the log lives.
  static inline std::vector<std::pair<int32_t, int16_t>> ran;
  static void WatchRuns() {
    ran.clear();
    TZ_RunActionWatch = [](int32_t number, int16_t kind) { ran.push_back({number, kind}); };
  }
};
