// The fade between two game screens in the OpenGL build, run to its end by
// the present step: start and end images read back from the frame buffer,
// blended into a power-of-two work image that is drawn over the window.
#pragma once

#include <cstdint>
#include <vector>

// Set when a fade's start image is taken, cleared when the fade is over.
extern bool GL_WipePending;

// The smallest power of two not below n (n >= 1).
int32_t GL_WipeImageSide(int32_t n);

// The start image: the frame last shown. The end image: the new frame,
// drawn and not yet swapped. Both gl_screenwidth x gl_screenheight, top row
// first.
void GL_WipeStartScreen();
void GL_WipeEndScreen();
// The work image made from the start image, the level at 0x10000.
void TZ_WipeInitFade();
// Lowers the level by 2048 a tic and blends the work image; true at 0.
bool TZ_WipeFadeStep(int32_t tics);
// Frees the start and end images.
void TZ_WipeExit();
// The fade driver: initialises on its first call, steps, exits at the end;
// true then.
bool GL_WipeScreen(int32_t tics);

// Draws the work image and the canvas over it, then ends the frame.
void GL_DrawWipe();
// The work image freed.
void GL_FreeWipeImage();

// Tests and the benchmark: the images given directly, and what the fade
// holds.
void GL_SetWipeImages(std::vector<uint32_t> start, std::vector<uint32_t> end, int32_t width, int32_t height);
struct TGLWipeState {
  int32_t level, width, height, workwidth, workheight;
  const uint32_t* work;
  bool holdsimages;
};
TGLWipeState GL_GetWipeState();
// Everything freed, no driver run under way.
void GL_ResetWipe();
