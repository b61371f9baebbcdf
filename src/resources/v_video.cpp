/*
 * Owns the memory block behind the 8-bit screens and maps 320 x 200 coordinates onto the frame or
 * canvas. V_Init has to settle that size first, because the pitch, the block size, the screen
 * pointers and the scale tables all derive from it. V_ReInit discards the block and builds a new
 * one, so pointers taken from ScreenBuffers must be fetched again afterwards. The V_Scale
 * functions read the tables, which follow a new size only once V_InitScaleTables has run.
 */
#include "resources/v_video.h"

#include <cmath>

#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "resources/v_nearestcolor.h"
#include "resources/v_palette.h"

const screendef_t ScreenDefs[NUMSCREENS] = {
    {-1, -1, 1}, {-1, -1, 1}, {-1, -1, 1}, {320, 200, 1}, {320, 200, 1}, {640, 400, 1}, {320, 32, 1},
};

uint8_t* ScreenBuffers[NUMSCREENS] = {};
int32_t Screen32Pitch = 0;
int32_t VirtualXTable[VIRTUALWIDTH] = {};
int32_t VirtualYTable[VIRTUALHEIGHT] = {};
int32_t VirtualScaleX = 0;
int32_t VirtualScaleY = 0;
void (*V_CanvasSizeHook)(int32_t& width, int32_t& height) = nullptr;

namespace {

uint8_t* screenblock = nullptr;
int64_t screenblocksize = 0;

int32_t canvaswidth = 0, canvasheight = 0;

bool ValidScreen(int32_t n) { return n >= 0 && n < NUMSCREENS; }

void TakeCanvasSize() {
  if (V_CanvasSizeHook) V_CanvasSizeHook(canvaswidth, canvasheight);
}

}  // namespace

bool V_DrawsToCanvas() { return V_CanvasSizeHook != nullptr; }
int32_t V_FrameWidth() { return V_CanvasSizeHook ? canvaswidth : ScreenWidth; }
int32_t V_FrameHeight() { return V_CanvasSizeHook ? canvasheight : ScreenHeight; }

namespace {

// The product is taken in 64 bits because v may be a linear window offset as well as a coordinate.
// With a canvas of 320 and a window of 640, 5 gives 2.5 and rounds to 2, while 7 gives 3.5 and
// rounds to 4.
int32_t WindowToCanvas(int32_t v, int32_t canvas, int32_t window) {
  if (!V_CanvasSizeHook) return v;
  if (window <= 0) return 0;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(int64_t{v} * canvas) / window));
}

}  // namespace

int32_t V_WindowToCanvasX(int32_t x) { return WindowToCanvas(x, canvaswidth, gl_screenwidth); }
int32_t V_WindowToCanvasY(int32_t y) { return WindowToCanvas(y, canvasheight, gl_screenheight); }

int32_t V_GetScreenWidth(int32_t n) {
  if (!ValidScreen(n)) return 0;
  return ScreenDefs[n].width < 0 ? V_FrameWidth() : ScreenDefs[n].width;
}

int32_t V_GetScreenHeight(int32_t n) {
  if (!ValidScreen(n)) return 0;
  return ScreenDefs[n].height < 0 ? V_FrameHeight() : ScreenDefs[n].height;
}

// The total for -1 is the sum of the same per-screen sizes V_Init carves by. A 640 x 400 frame
// gives 3 x 256000 + 2 x 64000 + 256000 + 10240 = 1162240 bytes.
int32_t V_ScreensByteSize(int32_t n) {
  if (n == -1) {
    int32_t total = 0;
    for (int32_t i = 0; i < NUMSCREENS; i++) total += V_ScreensByteSize(i);
    return total;
  }
  if (!ValidScreen(n)) return 0;
  return V_GetScreenWidth(n) * V_GetScreenHeight(n) * ScreenDefs[n].bytesperpixel;
}

void V_InitScaleTables() {
  TakeCanvasSize();
  const int32_t width = V_FrameWidth(), height = V_FrameHeight();
  for (int32_t x = 0; x < VIRTUALWIDTH; x++)
    VirtualXTable[x] = static_cast<int32_t>(static_cast<double>(x) * width / VIRTUALWIDTH);
  for (int32_t y = 0; y < VIRTUALHEIGHT; y++)
    VirtualYTable[y] = static_cast<int32_t>(static_cast<double>(y) * height / VIRTUALHEIGHT);
  // A width of 1280 gives 4; 1024 leaves a remainder of 64 and gives 0, so 0 means there is no
  // whole factor.
  VirtualScaleX = width % VIRTUALWIDTH == 0 ? width / VIRTUALWIDTH : 0;
  VirtualScaleY = height % VIRTUALHEIGHT == 0 ? height / VIRTUALHEIGHT : 0;
}

// The two range checks keep the index within the table, which has no entry for 320. Returning the
// full width there lets a span ending at 320 reach the frame's right edge.
int32_t V_ScaleX(int32_t x) {
  if (x < 1) return 0;
  const int32_t width = V_FrameWidth();
  if (x >= VIRTUALWIDTH) return width;
  return width != VIRTUALWIDTH ? VirtualXTable[x] : x;
}

int32_t V_ScaleY(int32_t y) {
  if (y < 1) return 0;
  const int32_t height = V_FrameHeight();
  if (y >= VIRTUALHEIGHT) return height;
  return height != VIRTUALHEIGHT ? VirtualYTable[y] : y;
}

// Scaled widths of equal spans can differ by a pixel. At width 1024, x 0 with w 1 gives 3 - 0 = 3,
// and x 4 with w 1 gives 16 - 12 = 4.
int32_t V_ScaleWidth(int32_t x, int32_t w) { return V_ScaleX(x + w) - V_ScaleX(x); }
int32_t V_ScaleHeight(int32_t y, int32_t h) { return V_ScaleY(y + h) - V_ScaleY(y); }

bool V_ScreensDiffer(int32_t a, int32_t b) {
  return V_GetScreenWidth(a) != V_GetScreenWidth(b) || V_GetScreenHeight(a) != V_GetScreenHeight(b);
}

bool V_NeedsScale(int32_t a, int32_t b, bool scale) { return scale && V_ScreensDiffer(a, b); }

void V_Init() {
  if (V_CanvasSizeHook) TakeCanvasSize();
  else I_LimitFrameSize(ScreenWidth, ScreenHeight);
  Screen32Pitch = V_FrameWidth() * 4;

  // The static tag holds the lump in memory while V_SetPalette32 reads it; the cache tag then lets
  // the zone purge it.
  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  V_SetPalette32(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
  V_InitPalette32Plain();

  screenblocksize = V_ScreensByteSize(-1);
  screenblock = static_cast<uint8_t*>(MemAlloc(screenblocksize));
  uint8_t* next = screenblock;
  // The carving adds up the sizes that made screenblocksize, so the last screen ends exactly at
  // the block's end. A screen added to ScreenDefs is included by itself.
  for (int32_t i = 0; i < NUMSCREENS; i++) {
    ScreenBuffers[i] = next;
    next += V_ScreensByteSize(i);
  }
  V_InitScaleTables();

  // The video output keeps its own pointer to screen 0, so it must be renewed each time the block
  // is allocated anew.
  I_VideoScreenLinks.screen8 = ScreenBuffers[0];
  I_VideoScreenLinks.reinit = V_ReInit;
  I_VideoScreenLinks.setpalette32 = V_SetPalette32;
}

void V_ShutDown() {
  MemRelease(screenblock, screenblocksize);
  screenblocksize = 0;
  // Null pointers are how V_Surface8 and V_ReplaceColorZero notice that the layer is down.
  for (uint8_t*& screen : ScreenBuffers) screen = nullptr;
  I_VideoScreenLinks.screen8 = nullptr;
}

void V_ReInit() {
  V_ShutDown();
  V_Init();
}

void V_ReplaceColorZero(int32_t screen, int32_t start, int32_t count) {
  if (!ValidScreen(screen) || !ScreenBuffers[screen]) return;
  const int32_t size = V_ScreensByteSize(screen);
  if (start < 0 || start >= size) return;
  // Only -1 means the rest of the screen; other negative counts change nothing.
  if (count == -1 || count > size - start) count = size - start;
  if (count <= 0) return;
  // The search starts at 1 so that the replacement is never 0 itself. Masked copies pass over 0,
  // so the replaced pixels are copied as black.
  const uint8_t black = static_cast<uint8_t>(V_NearestColorIndex(ScreenPalette32, 0, 1, 255));
  uint8_t* pixel = ScreenBuffers[screen] + start;
  for (int32_t i = 0; i < count; i++)
    if (pixel[i] == 0) pixel[i] = black;
}
