// The 32-bit wall batch queue as the caches see it: before a cached column
// that queued batches may still read is rewritten, they are run, waited for
// and the queue reopened. Nothing while walls are not batched.
#pragma once

void R_DrainWallBatches32();
