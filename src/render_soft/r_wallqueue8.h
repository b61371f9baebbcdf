// The 8-bit wall batch queue: the seg loops hand it the column state of one
// wall column piece at a time on one of six streams; adjacent pieces of one
// texture height gather into batches of up to eight columns. Unthreaded, a
// batch is drawn when it closes; in a threaded frame the batches stay queued
// until an execution cuts the queue into shares and a pool of persistent
// workers draws them, stealing from each other, while the main thread draws
// the planes.
#pragma once

#include <array>
#include <cstdint>

#include "render_soft/r_wallbatch8.h"
#include "render_soft/r_wallqueue.h"

// The queue: the first numwallbatches8 of maxwallbatches8 records are in use.
// It moves when it grows: hold batches by index.
extern wallbatch8_t* wallbatches8;
extern int32_t numwallbatches8;
extern int32_t maxwallbatches8;
// Each stream's open batch, by index: 0 middle, 1 lower, 2 upper texture,
// 3..5 the second pieces of those split at a 3D floor.
extern std::array<int32_t, NUMWALLBATCHSTREAMS> wallbatchstreams8;

extern int32_t numwallthreads8;
extern int32_t initwallthreads8;

void R_InitWallsCache8();
void R_ShutDownWallsCache8();
void R_ResetWallBatches8();
// Adds col_source, col_colormap, col_yh, col_yl, col_x, col_iscale and
// col_texturemid under col_textureheight.
void R_AddWallColumnToBatch8(int32_t& stream);
void R_FlushWallBatch8(int32_t& stream);
void R_NewWallBatch8(int32_t& stream);
void R_GrowWallBatches8();
// The member of the batch's height and count, then the count is 0; a count
// outside 1..8 is left as it is and nothing is drawn.
void R_DrawWallBatch8(wallbatch8_t* batch);
void R_ExecuteWallBatches8();
int R_WallBatchWorker8(void* share);
// Checks the workers from `resume` on; false at the first still busy, whose
// index is left in `resume`.
bool R_WallBatchesDone8(int32_t& resume);
void R_WaitWallBatches8();
