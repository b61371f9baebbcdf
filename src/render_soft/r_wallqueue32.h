// The 32-bit wall batch queue: the seg loops hand it one wall column piece at
// a time on one of six streams; adjacent pieces of one texture height gather
// into batches of up to eight columns. Unthreaded, a batch is drawn when it
// closes; in a threaded frame the batches stay queued until an execution cuts
// the queue into shares and a pool of persistent workers draws them, stealing
// from each other, while the main thread goes on.
#pragma once

#include <array>
#include <cstdint>

#include "render_soft/r_wallbatch32.h"
#include "render_soft/r_wallpool.h"
#include "render_soft/r_wallqueue.h"

constexpr int32_t NUMWALLBATCHSTREAMS32 = NUMWALLBATCHSTREAMS;
constexpr int32_t MAXWALLTHREADS32 = MAXWALLTHREADS;

// The column the seg loop describes, and its texture's column height (the
// batch key); only the main thread writes them.
extern wallcolumn32_t curwallcolumn32;
extern int32_t curwallheight32;

// The queue: the first numwallbatches32 of maxwallbatches32 records are in
// use. It moves when it grows: hold batches by index.
extern wallbatch32_t* wallbatches32;
extern int32_t numwallbatches32;
extern int32_t maxwallbatches32;
// Each stream's open batch, by index: 0 middle, 1 lower, 2 upper texture,
// 3..5 the lower pieces of those split at a 3D floor.
extern std::array<int32_t, NUMWALLBATCHSTREAMS32> wallbatchstreams32;

extern int32_t numwallthreads32;
extern int32_t defaultnumwallthreads32;

void R_InitWallsCache32();
void R_ShutDownWallsCache32();
void R_ResetWallBatches32();
void R_AddWallColumnToBatch32(int32_t& stream);
void R_FlushWallBatch32(int32_t& stream);
void R_NewWallBatch32(int32_t& stream);
void R_GrowWallBatches32();
// The member of the batch's count and height; then the count is 0.
void R_DrawWallBatch32(wallbatch32_t* batch);
void R_DrawWallBatchColumn32(const wallcolumn32_t* column);
void R_ExecuteWallBatches32();
int R_WallBatchWorker32(void* share);
// Checks the workers from `resume` on; false at the first still busy, whose
// index is left in `resume`.
bool R_WallBatchesDone32(int32_t& resume);
void R_WaitWallBatches32();
