// The frame last shown, kept in a texture: after the swap the back buffer
// holds nothing defined, so the fade's start image is read from this copy.
#pragma once

#include <cstdint>

// Texture name of the copy; 0 until the first frame ends.
extern uint32_t gl_shownframetexture;

// Copies the finished back buffer into the texture (before the swap).
void GL_KeepShownFrame();
// gl_screenwidth x gl_screenheight pixels of the copy as 0x00RRGGBB, bottom
// row first (as I_ReadScreen32); black before any frame was kept.
void GL_ReadShownFrame(uint32_t* buffer);
// Deletes the texture.
void GL_FreeShownFrame();
