#include "render_soft/core/r_flatcache32.h"

uint8_t R_FlatSizeCode(int32_t length) {
  uint8_t code = 0;
  for (int32_t size = 4096; size <= 4194304; size *= 4, code++)
    if (length == size) return code;
  return 0;
}

void R_SelectFlat32(int32_t) {}
