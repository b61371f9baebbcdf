// The 32-bit wall batch queue as the caches see it: before a cached column
// that open or queued batches may still read is rewritten, they are drawn
// (threaded: run, waited for and the queue reopened). Nothing while the
// queue does not exist.
#pragma once

void R_DrainWallBatches32();
