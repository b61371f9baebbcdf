// Full-screen pages replaced by true-colour picture files named after their
// lumps: a cache of such pictures by lump, drawn stretched over the 32-bit
// frame with the current palette effect added.
#pragma once

#include <cstdint>
#include <string_view>

// The renderer's palette-effect tint (0x00RRGGBB, 0 for none); the renderer
// installs it, the 2D layer sits below. Nil reads as no effect.
using TPaletteEffectHook = uint32_t (*)();
extern TPaletteEffectHook T_PaletteEffectColor32Hook;

// Starts the picture cache empty.
void T_InitPictureCache();
// Destroys every cached picture and the cache.
void T_ShutDownPictureCache();

// The entry made for the lump of that name (-1 for a name that is no lump),
// appended untried when there is none yet.
int32_t T_PictureCacheIndex(std::string_view name);
// Draws the entry's picture over V_FrameWidth x V_FrameHeight 32-bit pixels
// (opaque on the OpenGL build's canvas).
// False for a bad index or an entry without a picture file; the file is
// looked for once, a missing one marks the entry failed.
bool T_DrawFullScreenPictureNum(int32_t index, uint32_t* buffer);
bool T_DrawFullScreenPicture(std::string_view name, uint32_t* buffer);
