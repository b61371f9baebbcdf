/*
 * Recognises S3M modules by size and signature; its player calls are empty.
 */
#include "sound/i_s3mplayer.h"

#include <cstring>

bool I_IsS3MModule(const void* data, int32_t size) {
  return data && size >= 96 && std::memcmp(static_cast<const uint8_t*>(data) + 44, "SCRM", 4) == 0;
}

void I_InitS3M() {}
void I_StopS3M() {}
void I_ShutDownS3M() {}
