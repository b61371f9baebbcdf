#include "render_soft/core/r_spritelumpcache.h"

#include "resources/w_wad.h"

void R_CreateSpriteLumpCache(int32_t) {}

void R_FreeSpriteLumpCache() {}

void* W_CacheSpriteNum(int32_t lump, int32_t tag) { return W_CacheLumpNum(lump, tag); }
