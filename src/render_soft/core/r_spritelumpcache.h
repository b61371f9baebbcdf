// Sprite pictures by lump. Until the cache converts PNG and BMP sprite lumps
// it holds nothing and every lump is its own picture.
#pragma once

#include <cstdint>

// Sized for the whole lump directory; nothing yet.
void R_CreateSpriteLumpCache(int32_t lumps);
void R_FreeSpriteLumpCache();
// The column-post picture of a sprite lump, cached with the tag.
void* W_CacheSpriteNum(int32_t lump, int32_t tag);
