// The level of the mover benchmarks: bare sectors without lines or things,
// a clean level zone, an empty thinker ring and the random cursors at their
// start.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Base/m_random.h"
#include "Base/z_zone.h"
#include "world/p_level.h"
#include "world/p_thinker.h"
#include "world/p_ticker.h"

inline void BenchSectorLevel(std::vector<sector_t>& sectors, fixed_t ceiling, int16_t light) {
  static bool once = false;
  if (!once) {
    once = true;
    Z_Init();
  }
  Z_FreeTags(ZONE_LEVEL, ZONE_LEVELSPEC);
  P_InitThinkers();
  M_ResetRandom();
  for (sector_t& s : sectors) {
    std::memset(&s, 0, sizeof s);
    s.CeilingHeight = ceiling;
    s.LightLevel = light;
  }
  Sectors = sectors.data();
  NumSectors = static_cast<int32_t>(sectors.size());
}

// The timed loop: one tic of the thinker ring a step, the ring emptied after.
inline void BenchRunThinkerTics(benchmark::State& state) {
  for (auto _ : state) {
    P_RunThinkers();
    leveltime++;
  }
  P_InitThinkers();
}
