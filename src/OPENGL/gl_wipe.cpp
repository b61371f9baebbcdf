/*
 * Cross-fades two captured frames on the CPU and draws the result over the window.
 * GL_WipeStartScreen comes first because it records the image size, then GL_WipeEndScreen; after
 * that GL_WipeScreen is called with the tics passed until it returns true, and GL_DrawWipe shows
 * what it blended. The captures are freed at the end of the fade, but the work image stays, so the
 * last blend can still be drawn and its buffer reused until GL_FreeWipeImage.
 */
#include "OPENGL/gl_wipe.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <utility>

#include "Base/m_defaults.h"
#include "OPENGL/gl_2d.h"
#include "OPENGL/gl_overlay.h"
#include "OPENGL/gl_screentexture.h"
#include "OPENGL/gl_shownframe.h"
#include "OPENGL/i_glvideo.h"
#include "OPENGL/v_canvas.h"
#include "resources/tz_wipeblend.h"

bool GL_WipePending = false;

namespace {

constexpr int32_t FULLLEVEL = 0x10000;
// A full fade takes 65536 / 2048 = 32 tics.
constexpr int32_t LEVELPERTIC = 2048;
// The work image is drawn with alpha blending, so its pixels must carry full alpha.
constexpr uint32_t OPAQUE = 0xFF000000u;

struct TImages {
  std::vector<uint32_t> start, end;
  int32_t width = 0, height = 0;
};
TImages images;
std::vector<uint32_t> work;
int32_t workwidth = 0, workheight = 0;
// The work image's size that gl_wipetexture was defined with.
int32_t texturewidth = 0, textureheight = 0;
int32_t level = 0;
bool running = false;

// The frame's pixels at the window's size, top row first.
std::vector<uint32_t> Capture(void (*read)(uint32_t*)) {
  std::vector<uint32_t> pixels(size_t(int64_t(gl_screenwidth) * gl_screenheight));
  read(pixels.data());
  I_FlipScreen32(pixels.data());
  return pixels;
}


}  // namespace

int32_t GL_WipeImageSide(int32_t n) {
  int32_t side = 1;
  while (side < n) side <<= 1;
  return side;
}

void GL_WipeStartScreen() {
  images.start = Capture(GL_ReadShownFrame);
  images.width = gl_screenwidth;
  images.height = gl_screenheight;
}

void GL_WipeEndScreen() { images.end = Capture(I_ReadScreen32); }

void TZ_WipeInitFade() {
  // A window resized between the two captures leaves the missing pixels black.
  const size_t pixels = size_t(int64_t(images.width) * images.height);
  images.start.resize(pixels, 0);
  images.end.resize(pixels, 0);
  const int32_t pw = GL_WipeImageSide(images.width), ph = GL_WipeImageSide(images.height);
  if (work.empty() || pw != workwidth || ph != workheight) {
    work.assign(size_t(int64_t(pw) * ph), 0);
    workwidth = pw;
    workheight = ph;
  }
  // Copied pixel by pixel because the row lengths differ: with a width of 640, row 1 starts at 640
  // in the capture and at 1024 in the work image.
  for (int32_t y = 0; y < images.height; y++)
    for (int32_t x = 0; x < images.width; x++)
      work[size_t(int64_t(y) * pw + x)] = images.start[size_t(int64_t(y) * images.width + x)];
  level = FULLLEVEL;
}

bool TZ_WipeFadeStep(int32_t tics) {
  // At level 0 the captures may already be freed, so nothing is blended.
  if (level == 0) return true;
  // Computed in 64 bits and stopped at 0, so a long pause just ends the fade; the step that
  // reaches 0 still blends its final image.
  level = int32_t(std::max<int64_t>(0, level - int64_t(tics) * LEVELPERTIC));
  for (int32_t y = 0; y < images.height; y++) {
    uint32_t* row = work.data() + int64_t(y) * workwidth;
    const uint32_t* start = images.start.data() + int64_t(y) * images.width;
    const uint32_t* end = images.end.data() + int64_t(y) * images.width;
    for (int32_t x = 0; x < images.width; x++) row[x] = TZ_WipeBlendPixel(end[x], start[x], level) | OPAQUE;
  }
  return level == 0;
}

void TZ_WipeExit() {
  std::vector<uint32_t>().swap(images.start);
  std::vector<uint32_t>().swap(images.end);
}

bool GL_WipeScreen(int32_t tics) {
  if (!running) {
    running = true;
    TZ_WipeInitFade();
  }
  // The first call also steps, so a fade begun with 3 tics first shows level 59392, not 65536.
  if (!TZ_WipeFadeStep(tics)) return false;
  running = false;
  TZ_WipeExit();
  return true;
}

void GL_DrawWipe() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glx_Enter2D();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  if (!work.empty()) {
    // Defined once a fade; then only the window's part of the rows goes up.
    if (!gl_wipetexture || texturewidth != workwidth || textureheight != workheight) {
      GL_DefinePictureTexture(gl_wipetexture, false, workwidth, workheight, nullptr);
      texturewidth = workwidth;
      textureheight = workheight;
    }
    glBindTexture(GL_TEXTURE_2D, gl_wipetexture);
    // Work rows can be longer than the part sent, so their length is given. It is client state
    // that glPopAttrib does not restore, so it goes back to 0 by hand.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, workwidth);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, images.width, images.height, GL_BGRA, GL_UNSIGNED_BYTE, work.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only the filled corner is shown: 640x480 in a 1024x512 image ends at 0.625 and 0.9375.
    GL_DrawWindowQuad(float(images.width) / float(workwidth), float(images.height) / float(workheight));
  }
  // The canvas texture exists from the video start-up: its canvas rows go up.
  GL_BindCanvasTexture();
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, CanvasWidth, CanvasHeight, GL_BGRA, GL_UNSIGNED_BYTE, Canvas32);
  GL_DrawCanvasQuad();
  glDisable(GL_BLEND);
  glx_Leave2D();
  glPopAttrib();
  glx_Finish();
}

void GL_FreeWipeImage() {
  std::vector<uint32_t>().swap(work);
  workwidth = workheight = 0;
  // Zero sizes make the next draw of a work image define the texture again.
  texturewidth = textureheight = 0;
}

void GL_SetWipeImages(std::vector<uint32_t> start, std::vector<uint32_t> end, int32_t width, int32_t height) {
  images = {std::move(start), std::move(end), width, height};
}

TGLWipeState GL_GetWipeState() {
  return {level,      images.width, images.height, workwidth, workheight, work.empty() ? nullptr : work.data(),
          !images.start.empty() || !images.end.empty()};
}

void GL_ResetWipe() {
  TZ_WipeExit();
  GL_FreeWipeImage();
  images = {};
  level = 0;
  running = false;
  GL_WipePending = false;
}
