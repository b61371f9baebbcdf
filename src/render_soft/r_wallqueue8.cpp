/*
 * Gathers wall columns from the shared column state into batches and draws each with the member
 * for its height and width. Unthreaded, a full or flushed batch is drawn at once and emptied in
 * place; threaded, it stays queued and its stream moves on to a new one. An execution hands the
 * queued batches to the pool, and until its wait ends the queue must not be added to, flushed or
 * reset.
 */
#include "render_soft/r_wallqueue8.h"

#include <cassert>

#include "Base/i_cpu.h"
#include "Base/m_defaults.h"
#include "render_soft/r_state.h"
#include "render_soft/r_wallpool.h"

wallbatch8_t* wallbatches8 = nullptr;
int32_t numwallbatches8 = 0;
int32_t maxwallbatches8 = 0;
std::array<int32_t, NUMWALLBATCHSTREAMS> wallbatchstreams8{};

int32_t numwallthreads8 = 0;
int32_t initwallthreads8 = 0;

namespace {

constexpr TWallQueue<wallbatch8_t> queue{wallbatches8, numwallbatches8, maxwallbatches8, wallbatchstreams8};
TWallWorkerPool pool(R_WallBatchWorker8, numwallthreads8);
// Between an execution and the end of its wait the queue is the workers'.
bool executing = false;

wallcolumn8_t CurrentColumn() {
  const ColumnDrawerState& c = columnstate;
  return {c.col_source, c.col_colormap, c.col_yh, c.col_yl, c.col_x, c.col_iscale, c.col_texturemid};
}

// A full batch, unthreaded: the eight-column member of its height.
void DrawFull(wallbatch8_t& batch) {
  WallBatchDrawers8[R_WallBatchHeightClass(batch.height)][MAXWALLBATCHCOLUMNS8 - 1](&batch);
  batch.count = 0;
}

}  // namespace

void R_InitWallsCache8() {
  queue.Start();
  initwallthreads8 = R_WallPoolSize(force_numwallrenderingthreads_8bit, I_GetNumCPUs());
  pool.Resize(initwallthreads8);
}

void R_ShutDownWallsCache8() {
  assert(!executing);
  // The workers go first, since they read the records released below.
  pool.Resize(0);
  initwallthreads8 = 0;
  queue.Release();
}

void R_ResetWallBatches8() {
  assert(!executing);
  queue.Reopen();
}

void R_GrowWallBatches8() { queue.Grow(); }

void R_NewWallBatch8(int32_t& stream) { queue.Open(stream); }

void R_FlushWallBatch8(int32_t& stream) {
  assert(!executing);
  queue.Close(stream, R_UseThreadedFrames(), [](wallbatch8_t& batch) { R_DrawWallBatch8(&batch); });
}

void R_AddWallColumnToBatch8(int32_t& stream) {
  assert(!executing);
  // A gap in x or a new height makes Add flush first, and the count is then 1. Closing at the
  // eighth column keeps the next Add from writing past columns[7].
  const wallbatch8_t& batch = queue.Add(stream, CurrentColumn(), columnstate.col_textureheight, R_FlushWallBatch8);
  if (batch.count == MAXWALLBATCHCOLUMNS8) queue.Close(stream, R_UseThreadedFrames(), DrawFull);
}

void R_DrawWallBatch8(wallbatch8_t* batch) {
  // A stream's open batch can still be empty at execution; it must not reach the table, where
  // count - 1 would be -1.
  if (batch->count < 1 || batch->count > MAXWALLBATCHCOLUMNS8) return;
  WallBatchDrawers8[R_WallBatchHeightClass(batch->height)][batch->count - 1](batch);
  // Reopen sets no counts, so batches 0..5 have to be left empty here before the streams take them
  // up again.
  batch->count = 0;
}

void R_ExecuteWallBatches8() {
  assert(!executing);
  executing = true;
  int32_t size = R_WantedWallPoolSize(force_numwallrenderingthreads_8bit, initwallthreads8);
  if (size <= 0) size = R_WallPoolSize(0, I_GetNumCPUs());  // before start-up
  if (size != numwallthreads8) pool.Resize(size);
  pool.Start(numwallbatches8);
}

int R_WallBatchWorker8(void* share) {
  // A thief whose claim fails goes on to the next share. The queue's address
  // is read for every batch: it is fixed while workers run.
  R_WorkShares(*static_cast<TWorkShare*>(share), true, [](int32_t i) { R_DrawWallBatch8(&wallbatches8[i]); });
  return 0;
}

bool R_WallBatchesDone8(int32_t& resume) { return pool.Done(resume); }

void R_WaitWallBatches8() {
  pool.Wait();
  executing = false;
}
