// Doors and platforms over a loaded strip of rooms: the sounds heard are kept
// with their origins, the ceiling and platform lists start empty, compatibility
// mode comes from a switch of the test's.
#pragma once

#include <utility>
#include <vector>

#include "shot_fixture.h"
#include "sound/s_sound.h"
#include "world/g_flowstate.h"
#include "world/p_ceilings.h"
#include "world/p_doors.h"
#include "world/p_level.h"
#include "world/p_plats.h"

inline std::vector<std::pair<const void*, int32_t>> stripsounds;
inline bool stripcompat = false;

class TStripMoverTest : public TShotTest {
 protected:
  void SetUp() override {
    TShotTest::SetUp();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    stripsounds.clear();
    stripcompat = false;
    S_SoundWatch = [](const void* origin, int32_t sound, bool) { stripsounds.push_back({origin, sound}); };
    G_FlowHooks.InCompatibilityMode = [] { return stripcompat; };
  }
  void TearDown() override {
    S_SoundWatch = nullptr;
    G_FlowHooks.InCompatibilityMode = nullptr;
    P_ClearActiveCeilings();
    P_ClearActivePlats();
    TShotTest::TearDown();
  }

  // Tics of the thinker ring, the level time counting on after each.
  static void Run(int32_t tics) {
    for (int32_t i = 0; i < tics; i++) {
      P_RunThinkers();
      leveltime++;
    }
  }
  // Runs until the sector's ceiling (floor) slot empties, at most `limit`
  // tics; the number of the run that emptied it, 0 when none did.
  static int32_t RunUntilFree(const sector_t* sector, bool ceiling, int32_t limit) {
    for (int32_t run = 1; run <= limit; run++) {
      Run(1);
      if (!(ceiling ? sector->ceilingdata : sector->floordata)) return run;
    }
    return 0;
  }
  // The sounds heard since the last call, by number.
  static std::vector<int32_t> Sounds() {
    std::vector<int32_t> heard;
    for (const auto& s : stripsounds) heard.push_back(s.second);
    stripsounds.clear();
    return heard;
  }
  // A line in memory tagged like the sectors it moves, with a front sector.
  line_t* TagLine(int16_t tag, int16_t special = 0, sector_t* front = nullptr) {
    tagline.Tag = tag;
    tagline.Special = special;
    tagline.FrontSector = front ? front : &Sectors[0];
    return &tagline;
  }
  // A player's ship at x in the middle of the strip, holding the cards given.
  mobj_t* Player(fixed_t x, std::initializer_list<int32_t> cards = {}) {
    mobj_t* mo = Target(x, 16 * U, 0, MF_SHOOTABLE | MF_SOLID);
    players[0] = {};
    players[0].mo = mo;
    for (int32_t card : cards) players[0].cards[card] = 1;
    mo->player = &players[0];
    return mo;
  }

  line_t tagline{};
};
