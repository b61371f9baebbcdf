#include "render_soft/r_wallqueue32.h"

#include <cassert>

#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/r_spritecolumns.h"
#include "render_soft/r_state.h"
#include "render_soft/r_wallpool.h"
#include "render_soft/r_wallqueue.h"

wallcolumn32_t curwallcolumn32;
int32_t curwallheight32 = 0;

wallbatch32_t* wallbatches32 = nullptr;
int32_t numwallbatches32 = 0;
int32_t maxwallbatches32 = 0;
std::array<int32_t, NUMWALLBATCHSTREAMS32> wallbatchstreams32{};

int32_t numwallthreads32 = 0;
int32_t defaultnumwallthreads32 = 0;

namespace {

constexpr TWallQueue<wallbatch32_t> queue{wallbatches32, numwallbatches32, maxwallbatches32, wallbatchstreams32};
TWallWorkerPool pool(R_WallBatchWorker32, numwallthreads32);
// Between an execution and the end of its wait the queue is the workers'.
bool executing = false;

// Before the cache rewrites an entry that open or queued batches may still
// point into: inside an execution only its wait (nothing is queued then);
// threaded, run and reopen the whole queue; unthreaded, draw the six open
// batches.
void DrainQueue() {
  if (executing) {
    R_WaitWallBatches32();
  } else if (R_UseThreadedFrames()) {
    R_ExecuteWallBatches32();
    R_WaitWallBatches32();
    R_ResetWallBatches32();
  } else {
    for (int32_t& stream : wallbatchstreams32) R_FlushWallBatch32(stream);
  }
}

// A full batch, unthreaded: the eight-column member of its height.
void DrawFull(wallbatch32_t& batch) {
  WallBatchDrawers32[R_WallBatchHeightClass(batch.textureheight)][MAXWALLBATCHCOLUMNS32 - 1](&batch);
  batch.count = 0;
}

}  // namespace

void R_InitWallsCache32() {
  queue.Start();
  defaultnumwallthreads32 = R_WallPoolSize(force_numwallrenderingthreads_32bit, I_GetNumCPUs());
  pool.Resize(defaultnumwallthreads32);
  R_RenderHooks.DrainWallBatches32 = DrainQueue;
}

void R_ShutDownWallsCache32() {
  assert(!executing);
  R_RenderHooks.DrainWallBatches32 = nullptr;
  pool.Resize(0);
  defaultnumwallthreads32 = 0;
  queue.Release();
}

void R_ResetWallBatches32() {
  assert(!executing);
  queue.Reopen();
}

void R_GrowWallBatches32() { queue.Grow(); }

void R_NewWallBatch32(int32_t& stream) { queue.Open(stream); }

void R_FlushWallBatch32(int32_t& stream) {
  assert(!executing);
  queue.Close(stream, R_UseThreadedFrames(), [](wallbatch32_t& batch) { R_DrawWallBatch32(&batch); });
}

void R_AddWallColumnToBatch32(int32_t& stream) {
  assert(!executing);
  const wallbatch32_t& batch = queue.Add(stream, curwallcolumn32, curwallheight32, R_FlushWallBatch32);
  if (batch.count == MAXWALLBATCHCOLUMNS32) queue.Close(stream, R_UseThreadedFrames(), DrawFull);
}

void R_DrawWallBatch32(wallbatch32_t* batch) {
  const int32_t count = batch->count;
  if (count >= 1 && count <= MAXWALLBATCHCOLUMNS32) {
    WallBatchDrawers32[R_WallBatchHeightClass(batch->textureheight)][count - 1](batch);
  } else {
    // Only an empty batch comes here; a count past the record's columns
    // draws the columns it holds.
    for (int32_t i = 0; i < count && i < MAXWALLBATCHCOLUMNS32; i++) R_DrawWallBatchColumn32(&batch->columns[i]);
  }
  batch->count = 0;
}

void R_DrawWallBatchColumn32(const wallcolumn32_t* column) {
  curwallcolumn32 = *column;
  ColumnDrawerState& c = columnstate;
  c.col_source32 = column->source;
  c.col_hiresshift = column->texshift;
  c.col_yh = column->yh;
  c.col_yl = column->yl;
  c.col_x = column->x;
  c.col_iscale = column->iscale;
  c.col_texturemid = column->texturemid;
  c.col_light32 = column->lightfactor;
  R_RunColumnDrawer(drawerslots.wallbatchcolumnfunc);
}

void R_ExecuteWallBatches32() {
  assert(!executing);
  executing = true;
  const int32_t size = R_WantedWallPoolSize(force_numwallrenderingthreads_32bit, defaultnumwallthreads32);
  if (size != numwallthreads32) pool.Resize(size);
  pool.Start(numwallbatches32);
}

int R_WallBatchWorker32(void* share) {
  // The queue's address is read for every batch: it is fixed while workers run.
  R_WorkShares(*static_cast<TWorkShare*>(share), false, [](int32_t i) { R_DrawWallBatch32(&wallbatches32[i]); });
  return 0;
}

bool R_WallBatchesDone32(int32_t& resume) { return pool.Done(resume); }

void R_WaitWallBatches32() {
  pool.Wait();
  executing = false;
}
