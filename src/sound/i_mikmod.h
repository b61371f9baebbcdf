// S3M, IT and XM music through libmikmod, mixed in the music source the
// mixer pulls; kind is the music state (5 S3M, 6 IT, 7 XM). When the library
// does not start, or cannot load a module, an S3M module plays through the
// own replayer and the others play nothing. libmikmod is not thread-safe:
// every call into it holds the device lock.
#pragma once

#include <cstdint>

struct MDRIVER;

void I_InitMik();
void I_ShutDownMik();
void I_MikPlay(const void* data, int32_t size, int32_t kind);
void I_PauseMik(int32_t kind);
void I_ResumeMik(int32_t kind);
void I_StopMik(int32_t kind);
// Volume 0..15; 0 plays at the lowest step.
void I_SetMikVolume(int32_t volume, int32_t kind);
void I_UpdateMik(int32_t kind);
// True once the library has started.
bool I_MikAvailable();
// True while the current module plays through libmikmod.
bool I_MikPlaying();
// Tests only: the output driver the next I_InitMik starts (null: no sound
// device, the mixer pulls the frames).
void I_SetMikDriver(MDRIVER* driver);
