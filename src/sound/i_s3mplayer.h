// The own S3M replayer. Only its format test is built so far; the player
// calls do nothing.
#pragma once

#include <cstdint>

// At least 96 bytes with "SCRM" at byte 44.
bool I_IsS3MModule(const void* data, int32_t size);
void I_InitS3M();
void I_StopS3M();
void I_ShutDownS3M();
