// The end screen of the OpenGL build: the exit screen's 640 x 200 picture of
// palette indices as a 1024 x 256 texture image, drawn over the whole window
// in place of the canvas once the exit screen is up.
#pragma once

#include <cstdint>

constexpr int32_t GL_ENDSCREENWIDTH = 640, GL_ENDSCREENHEIGHT = 200;
constexpr int32_t GL_ENDTEXTUREWIDTH = 1024, GL_ENDTEXTUREHEIGHT = 256;

// The texture image from the picture through the 2D layer's palette, alpha
// 0xFF; allocated (zero-filled) on the first call.
void GL_MakeEndScreenImage(const uint8_t* picture);
// The texture image freed.
void GL_FreeEndScreenImage();
// Null until the first GL_MakeEndScreenImage.
const uint32_t* GL_EndScreenImage();
// Draws and swaps the end screen.
void GL_DrawEndScreen();
