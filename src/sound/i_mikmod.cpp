#include "sound/i_mikmod.h"

void I_InitMik() {}
void I_ShutDownMik() {}
void I_MikPlay(const void*, int32_t, int32_t) {}
void I_PauseMik(int32_t) {}
void I_ResumeMik(int32_t) {}
void I_StopMik(int32_t) {}
void I_SetMikVolume(int32_t, int32_t) {}
void I_UpdateMik(int32_t) {}
