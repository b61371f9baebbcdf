// Sprite column jobs: the columns of one wide sprite queued and drawn on the
// job threads; none until the threaded frames exist.
#pragma once

#include "render_soft/r_state.h"

// Queues the job; false when it was not taken (the caller draws it).
bool R_NewColumnJob(const ColumnJob& job);
// Draws the queued jobs and waits for them.
void R_ExecuteColumnJobs();
