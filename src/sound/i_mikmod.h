// S3M, IT and XM music through MikMod, with the own S3M replayer as the S3M
// fallback; kind is the music state (5 S3M, 6 IT, 7 XM). Nothing is built
// yet: every call plays nothing.
#pragma once

#include <cstdint>

void I_InitMik();
void I_ShutDownMik();
void I_MikPlay(const void* data, int32_t size, int32_t kind);
void I_PauseMik(int32_t kind);
void I_ResumeMik(int32_t kind);
void I_StopMik(int32_t kind);
void I_SetMikVolume(int32_t volume, int32_t kind);
void I_UpdateMik(int32_t kind);
