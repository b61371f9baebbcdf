// The driver's error flags, read at the end of each frame in builds with
// assertions, so that a call the driver refused shows in the log and fails
// the tests instead of drawing nothing in silence.
#pragma once

#include <cstdint>

// Errors read since the start of the run (or the last reset by a test).
extern int32_t glx_ErrorCount;

// Reads every pending error flag and warns of each; does nothing in builds
// without assertions, where reading the flags would stall the pipeline.
void glx_CheckErrors(const char* where);
