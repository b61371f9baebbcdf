// Texture columns as the column drawers can wrap them: a column of a texture
// 2 to 64 texels high becomes 128 texels of its pattern repeated, and a
// patch column of another height (not 128) becomes its posts drawn into one
// solid column. Built columns are level zone memory, kept by (texture,
// column, height) until the cache is cleared.
#pragma once

#include <cstdint>

// The column to draw for `source`, the first texel of texture column
// `column`; `available` bytes from source may be read. Height 128, a
// disabled cache, and masked columns of other heights give the source.
const uint8_t* R_GetTallColumn(const uint8_t* source, int32_t available, int32_t texture, int32_t column,
                               bool masked);
// Level set-up and texture reloads.
void R_ClearTallColumnCache();
// The sky and masked middle textures draw with the cache disabled.
void R_EnableTallColumnCache();
void R_DisableTallColumnCache();
