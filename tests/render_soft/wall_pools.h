// What the seg loops of every group need besides the scene: the 32-bit
// tables and caches, the range z-buffer and both wall queues with their
// pools, started for a test and shut down after it, multithreading as it was.
#pragma once

#include "Base/m_defaults.h"
#include "render_soft/core/r_cache32.h"
#include "render_soft/core/r_precalc.h"
#include "render_soft/r_state.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"
#include "render_soft/r_zbuffer.h"

class TWallPools {
 public:
  TWallPools() : savedmulti_(usemultithread) {
    R_InitPrecalc();
    R_Init32Cache();
    R_InitZBuffer();
    R_InitWallsCache8();
    R_InitWallsCache32();
  }
  ~TWallPools() {
    R_ShutDownWallsCache32();
    R_ShutDownWallsCache8();
    R_ShutDownZBuffer();
    R_Clear32Cache();
    R_ShutDownPrecalc();
    usemultithread = savedmulti_;
  }
  TWallPools(const TWallPools&) = delete;
  TWallPools& operator=(const TWallPools&) = delete;

 private:
  bool savedmulti_;
};
