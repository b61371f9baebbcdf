// The number of processors this process may run on.
#pragma once

#include <cstdint>

// From the process's affinity mask (at least 1); read once, then cached.
int32_t I_ProcessorCount();

// Tests only: pretend the machine has `count` processors; 0 goes back to the real count.
void I_SetProcessorCountForTests(int32_t count);
