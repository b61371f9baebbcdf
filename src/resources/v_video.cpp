#include "resources/v_video.h"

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

namespace {

uint8_t* screenblock = nullptr;
int64_t screenblocksize = 0;

bool ValidScreen(int32_t n) { return n >= 0 && n < NUMSCREENS; }

}  // namespace

int32_t V_GetScreenWidth(int32_t n) {
  if (!ValidScreen(n)) return 0;
  return ScreenDefs[n].width < 0 ? ScreenWidth : ScreenDefs[n].width;
}

int32_t V_GetScreenHeight(int32_t n) {
  if (!ValidScreen(n)) return 0;
  return ScreenDefs[n].height < 0 ? ScreenHeight : ScreenDefs[n].height;
}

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
  for (int32_t x = 0; x < VIRTUALWIDTH; x++)
    VirtualXTable[x] = static_cast<int32_t>(static_cast<double>(x) * ScreenWidth / VIRTUALWIDTH);
  for (int32_t y = 0; y < VIRTUALHEIGHT; y++)
    VirtualYTable[y] = static_cast<int32_t>(static_cast<double>(y) * ScreenHeight / VIRTUALHEIGHT);
  VirtualScaleX = ScreenWidth % VIRTUALWIDTH == 0 ? ScreenWidth / VIRTUALWIDTH : 0;
  VirtualScaleY = ScreenHeight % VIRTUALHEIGHT == 0 ? ScreenHeight / VIRTUALHEIGHT : 0;
}

int32_t V_ScaleX(int32_t x) {
  if (x < 1) return 0;
  if (x >= VIRTUALWIDTH) return ScreenWidth;
  return ScreenWidth != VIRTUALWIDTH ? VirtualXTable[x] : x;
}

int32_t V_ScaleY(int32_t y) {
  if (y < 1) return 0;
  if (y >= VIRTUALHEIGHT) return ScreenHeight;
  return ScreenHeight != VIRTUALHEIGHT ? VirtualYTable[y] : y;
}

int32_t V_ScaleWidth(int32_t x, int32_t w) { return V_ScaleX(x + w) - V_ScaleX(x); }
int32_t V_ScaleHeight(int32_t y, int32_t h) { return V_ScaleY(y + h) - V_ScaleY(y); }

bool V_ScreensDiffer(int32_t a, int32_t b) {
  return V_GetScreenWidth(a) != V_GetScreenWidth(b) || V_GetScreenHeight(a) != V_GetScreenHeight(b);
}

bool V_NeedsScale(int32_t a, int32_t b, bool scale) { return scale && V_ScreensDiffer(a, b); }

void V_Init() {
  I_LimitFrameSize(ScreenWidth, ScreenHeight);
  Screen32Pitch = ScreenWidth * 4;

  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  V_SetPalette32(palette);
  Z_ChangeTag(const_cast<uint8_t*>(palette), ZONE_CACHE);
  V_InitPalette32Plain();

  screenblocksize = V_ScreensByteSize(-1);
  screenblock = static_cast<uint8_t*>(MemAlloc(screenblocksize));
  uint8_t* next = screenblock;
  for (int32_t i = 0; i < NUMSCREENS; i++) {
    ScreenBuffers[i] = next;
    next += V_ScreensByteSize(i);
  }
  V_InitScaleTables();

  I_VideoScreenLinks.screen8 = ScreenBuffers[0];
  I_VideoScreenLinks.reinit = V_ReInit;
  I_VideoScreenLinks.setpalette32 = V_SetPalette32;
}

void V_ShutDown() {
  MemRelease(screenblock, screenblocksize);
  screenblocksize = 0;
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
  if (count == -1 || count > size - start) count = size - start;
  if (count <= 0) return;
  const uint8_t black = static_cast<uint8_t>(V_NearestColorIndex(ScreenPalette32, 0, 1, 255));
  uint8_t* pixel = ScreenBuffers[screen] + start;
  for (int32_t i = 0; i < count; i++)
    if (pixel[i] == 0) pixel[i] = black;
}
