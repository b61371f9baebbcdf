#include "render_soft/core/r_sprites.h"

int64_t R_PrecacheSpriteLumps(int32_t) { return 0; }
