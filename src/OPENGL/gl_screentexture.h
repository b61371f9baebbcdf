// The texture the 32-bit canvas is shown through.
#pragma once

#include <cstdint>

// Texture name of the canvas texture; 0 while it does not exist.
extern uint32_t gl_screentexture;
// Texture names of the end screen and the wipe; 0 while absent.
extern uint32_t gl_endscreentexture;
extern uint32_t gl_wipetexture;

// Makes gl_screentexture (bound, GL_MODULATE, filtered by gl_linear_hud)
// for the canvas's texture size, from the canvas.
void GL_CreateScreenTexture();
// The bound canvas texture defined again, the canvas in its top-left corner.
void GL_DefineCanvasTexture();
// Both filters of the bound texture: linear or nearest.
void GL_SetCanvasFilter(bool linear);
// A whole-window picture's texture: made when name is 0, bound, both filters
// linear or nearest, and defined from width x height BGRA pixels.
void GL_DefinePictureTexture(uint32_t& name, bool linear, int32_t width, int32_t height, const uint32_t* pixels);
