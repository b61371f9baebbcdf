// The wall batch queue of one depth by the same names, for the tests and
// benchmarks that run both.
#pragma once

#include <cstdint>

#include "Base/m_defaults.h"
#include "render_soft/r_wallqueue32.h"
#include "render_soft/r_wallqueue8.h"

// The primary template is the 32-bit queue and the specialization for false the 8-bit one, so a
// test templated on the depth picks its queue at compile time. Neither holds state: each member
// reads or calls the renderer's globals, so all users share one queue per depth.
template <bool TRUECOLOR>
struct TWallQueueOf {
  using Batch = wallbatch32_t;
  // A reference, so that a test can set the pool size and later put the old value back through the
  // same call.
  static int32_t& Setting() { return force_numwallrenderingthreads_32bit; }
  static void Init() { R_InitWallsCache32(); }
  static void ShutDown() { R_ShutDownWallsCache32(); }
  // Reads the global pointer at each call; a copy kept by the caller would not follow a change of
  // it.
  static wallbatch32_t* Batches() { return wallbatches32; }
  static int32_t& Count() { return numwallbatches32; }
  static int32_t Threads() { return numwallthreads32; }
  // The & matters: plain auto would return a copy, or a bare pointer if the streams are an array.
  static auto& Streams() { return wallbatchstreams32; }
  // Takes the caller's own stream variable, so a literal or a temporary does not compile here.
  static void Flush(int32_t& stream) { R_FlushWallBatch32(stream); }
  static void Reset() { R_ResetWallBatches32(); }
  static void Grow() { R_GrowWallBatches32(); }
  static void Execute() { R_ExecuteWallBatches32(); }
  static void Wait() { R_WaitWallBatches32(); }
  static int32_t Capacity() { return maxwallbatches32; }
  static int32_t DefaultThreads() { return defaultnumwallthreads32; }
  static bool Done(int32_t& resume) { return R_WallBatchesDone32(resume); }
  static void Draw(wallbatch32_t* batch) { R_DrawWallBatch32(batch); }
  static int32_t& Height(wallbatch32_t& batch) { return batch.textureheight; }
};
// Inherits nothing from the primary template, so a member added there must be added here too
// before code for both depths can use it.
template <>
struct TWallQueueOf<false> {
  using Batch = wallbatch8_t;
  static int32_t& Setting() { return force_numwallrenderingthreads_8bit; }
  static void Init() { R_InitWallsCache8(); }
  static void ShutDown() { R_ShutDownWallsCache8(); }
  static wallbatch8_t* Batches() { return wallbatches8; }
  static int32_t& Count() { return numwallbatches8; }
  static int32_t Threads() { return numwallthreads8; }
  static auto& Streams() { return wallbatchstreams8; }
  static void Flush(int32_t& stream) { R_FlushWallBatch8(stream); }
  static void Reset() { R_ResetWallBatches8(); }
  static void Grow() { R_GrowWallBatches8(); }
  static void Execute() { R_ExecuteWallBatches8(); }
  static void Wait() { R_WaitWallBatches8(); }
  static int32_t Capacity() { return maxwallbatches8; }
  // The global behind this differs in name from its 32-bit counterpart, as does the batch's height
  // field below; these wrappers hide both differences.
  static int32_t DefaultThreads() { return initwallthreads8; }
  static bool Done(int32_t& resume) { return R_WallBatchesDone8(resume); }
  static void Draw(wallbatch8_t* batch) { R_DrawWallBatch8(batch); }
  static int32_t& Height(wallbatch8_t& batch) { return batch.height; }
};
