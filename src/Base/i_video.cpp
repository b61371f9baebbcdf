#include "Base/i_video.h"

#include <cstring>
#include <span>
#include <string>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_displaymodes.h"
#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"
#include "Base/v_palettes.h"

int32_t DisplayWidth = 0;
int32_t DisplayHeight = 0;
uint8_t VideoMode = 0;
uint32_t* ScreenBuffer32 = nullptr;
TVideoScreenLinks I_VideoScreenLinks;

namespace {

// Rows below the frame that the drawers may over-read.
constexpr int64_t SPAREROWS = 20;
constexpr int64_t BLOCKGRAIN = 4096;
constexpr int64_t SCREEN32ALIGNMENT = 65536;

}  // namespace

void I_LimitFrameSize(int32_t& width, int32_t& height) {
  width &= ~1;
  if (width > MAXSCREENWIDTH) width = MAXSCREENWIDTH;
  if (width < MINSCREENWIDTH) width = MINSCREENWIDTH;
  height &= ~1;
  if (height > MAXSCREENHEIGHT) height = MAXSCREENHEIGHT;
  if (height < MINSCREENHEIGHT) height = MINSCREENHEIGHT;
  if (height > width) height = width;
}

int64_t I_Screen32BlockSize(int32_t width, int32_t height) {
  const int64_t bytes = int64_t(width) * (int64_t(height) + SPAREROWS) * 4;
  return bytes / BLOCKGRAIN * BLOCKGRAIN;
}

namespace {

bool graphicsopen = false;
bool taskswitchblocked = false;
bool oddwidthadjusted = false;

// Two converted pixels per entry, the first in the low word (the lower address).
uint64_t pixelpairs[65536];

void* screenblockraw = nullptr;
int64_t screenblockrawsize = 0;

const TVideoBackend& Video() { return I_VideoBackend(); }

void AllocateScreen32() {
  int64_t size = I_Screen32BlockSize(ScreenWidth, ScreenHeight);
  void* raw = nullptr;
  ScreenBuffer32 = static_cast<uint32_t*>(MemAllocAligned(size, SCREEN32ALIGNMENT, raw));
  screenblockraw = raw;
  screenblockrawsize = size;
  // Black until the first frame is drawn, spare rows included.
  std::memset(ScreenBuffer32, 0, static_cast<size_t>(I_Screen32BlockSize(ScreenWidth, ScreenHeight)));
}

void FreeScreen32() {
  MemRelease(screenblockraw, screenblockrawsize);
  screenblockrawsize = 0;
  ScreenBuffer32 = nullptr;
}

void ReInitScreens() {
  if (I_VideoScreenLinks.reinit) I_VideoScreenLinks.reinit();
}

// One range of the conversion, for the execute pool.
struct convertrange_t {
  const uint8_t* source;
  uint32_t* dest;
  int64_t count;
};

int ConvertRange(void* parameter) {
  const auto* range = static_cast<const convertrange_t*>(parameter);
  I_ConvertPixelsPaired(range->source, range->dest, range->count);
  return 0;
}

int32_t ConversionParts() {
  if (!usemultithread || !MT_PoolReady()) return 1;
  const int32_t cpus = I_GetNumCPUs();
  if (cpus <= 2) return 2;
  if (cpus <= 4) return 3;
  if (cpus <= 6) return 4;
  return 8;
}

void ConvertScreen8() {
  const int64_t pixels = int64_t(ScreenWidth) * ScreenHeight;
  const int32_t parts = ConversionParts();
  if (parts == 1) {
    I_ConvertPixelsPaired(I_VideoScreenLinks.screen8, ScreenBuffer32, pixels);
    return;
  }
  convertrange_t ranges[8];
  TMTJob jobs[8];
  // Boundaries on multiples of 4 pixels; the last range takes the rest.
  const int64_t slice = pixels / parts / 4 * 4;
  for (int32_t i = 0; i < parts; i++) {
    const int64_t start = slice * i;
    ranges[i] = {I_VideoScreenLinks.screen8 + start, ScreenBuffer32 + start,
                 i == parts - 1 ? pixels - start : slice};
    jobs[i] = {ConvertRange, &ranges[i]};
  }
  MT_Execute(std::span<const TMTJob>(jobs, static_cast<size_t>(parts)));
}

bool SetWindowModeChecked(int32_t mode) {
  return Video().setwindowmode(mode, soft_windowxpos, soft_windowypos, DisplayWidth, DisplayHeight);
}

bool SetTexture() { return Video().settexture(ScreenWidth, ScreenHeight); }

void FatalStep(const char* step, int32_t result) {
  I_Error("I_InitGraphics(): %s failed, result = %d", step, result);
}

}  // namespace

bool I_GraphicsOpen() { return graphicsopen; }

int32_t I_WindowMode() { return soft_fullscreen; }

const uint64_t* I_PixelPairTable() { return pixelpairs; }

void I_BuildPixelPairTable() {
  for (uint32_t second = 0; second < 256; second++)
    for (uint32_t first = 0; first < 256; first++)
      pixelpairs[second * 256 + first] =
          uint64_t(ScreenPalette32[first]) | (uint64_t(ScreenPalette32[second]) << 32);
}

void I_ConvertPixelsPaired(const uint8_t* source, uint32_t* dest, int64_t count) {
  for (int64_t i = 0; i + 1 < count; i += 2) {
    uint16_t pair;
    std::memcpy(&pair, source + i, 2);
    std::memcpy(dest + i, &pixelpairs[pair], 8);
  }
  if (count & 1) dest[count - 1] = ScreenPalette32[source[count - 1]];
}

uint16_t I_Convert32To16(uint32_t colour) {
  const uint32_t red = (colour >> 19) & 31;
  const uint32_t green = (colour >> 11) & 31;
  const uint32_t blue = (colour >> 3) & 31;
  return static_cast<uint16_t>((red << 11) | (green << 6) | blue);
}

void I_SetScreenPaletteOnly(const uint8_t* palette) {
  const uint8_t* gamma = V_GammaRow();
  for (int32_t i = 0; i < 256; i++) ScreenPalette32[i] = V_PaletteColour(palette, i, gamma);
  if (VideoMode == 0) I_BuildPixelPairTable();
}

void I_SetScreenPalette(const uint8_t* palette) {
  I_SetScreenPaletteOnly(palette);
  if (I_VideoScreenLinks.setpalette32) I_VideoScreenLinks.setpalette32(palette);
}

bool I_ClipToDesktop() {
  int32_t width = 0, height = 0;
  Video().desktopsize(width, height);
  bool changed = false;
  if (width > 0 && DisplayWidth > width) {
    DisplayWidth = width;
    changed = true;
  }
  if (height > 0 && DisplayHeight > height) {
    DisplayHeight = height;
    changed = true;
  }
  return changed;
}

// The flag tells whether this call narrowed the width; kept from an earlier
// call it would make every later start-up re-initialise the screens.
bool I_AdjustOddScreenWidth() {
  oddwidthadjusted = fixstallhack && (ScreenWidth == 1024 || ScreenWidth == 1152 || ScreenWidth == 1280);
  if (oddwidthadjusted) ScreenWidth -= 2;
  return oddwidthadjusted;
}

void I_SetWindowMode(int32_t mode) { SetWindowModeChecked(mode); }

// No hot keys or screen-saver tricks exist here: only the flag is kept.
void I_BlockTaskSwitch() { taskswitchblocked = true; }
void I_UnblockTaskSwitch() { taskswitchblocked = false; }

void I_InitGraphics() {
  if (graphicsopen) return;
  I_ShowMainWindow(true);
  ConsolePrint("I_InitGraphics: Initializing directdraw.\r\n");
  I_EnumDisplayModes();

  std::string reason;
  if (!Video().open(reason)) {
    I_Warning("I_InitGraphics(): %s\r\n", reason);
    FatalStep("DirectDrawCreateEx", -1);
    return;
  }
  graphicsopen = true;

  soft_fullscreen = ((soft_fullscreen % 3) + 3) % 3;
  if (soft_fullscreen == 1) {
    I_SelectDisplaySize(1);
    if (SetWindowModeChecked(1)) {
      I_BlockTaskSwitch();
    } else {
      const int32_t wantedwidth = DisplayWidth, wantedheight = DisplayHeight;
      soft_fullscreen = 0;
      I_SelectDisplaySize(0);
      I_ClipToDesktop();
      I_Warning("SetDisplayMode(): Failed to fullscreen %dx%dx%d, trying window mode...\r\n", wantedwidth,
                wantedheight, 32);
      ConsolePrintf("Window Mode %dx%d\r\n", ScreenWidth, ScreenHeight);
      if (!SetWindowModeChecked(0)) {
        I_Warning("SetDisplayMode(): Failed to window mode %dx%d...\r\n", DisplayWidth, DisplayHeight);
        ScreenWidth = 640;
        ScreenHeight = 480;
        ReInitScreens();
        soft_fullscreen = 2;
        DisplayWidth = ScreenWidth;
        DisplayHeight = ScreenHeight;
        if (!SetWindowModeChecked(2)) FatalStep("SetDisplayMode", -1);
        ConsolePrintf("SetDisplayMode(): %dx%d...\r\n", DisplayWidth, DisplayHeight);
      }
    }
  } else {
    I_SelectDisplaySize(soft_fullscreen);
    I_ClipToDesktop();
    if (!SetWindowModeChecked(soft_fullscreen)) FatalStep("SetCooperativeLevel", -1);
  }

  int32_t width = ScreenWidth, height = ScreenHeight;
  I_LimitFrameSize(width, height);
  const bool limited = width != ScreenWidth || height != ScreenHeight;
  ScreenWidth = width;
  ScreenHeight = height;
  if (I_AdjustOddScreenWidth() || limited) ReInitScreens();

  AllocateScreen32();
  if (!SetTexture()) FatalStep("CreateSurface", -1);
  if (VideoMode == 0) I_BuildPixelPairTable();
}

void I_ShutDownGraphics() {
  if (graphicsopen) Video().close();
  graphicsopen = false;
  I_UnblockTaskSwitch();
  I_ClearDisplayModes();
  FreeScreen32();
}

void I_ConvertScreen() {
  if (!graphicsopen || !I_VideoScreenLinks.screen8 || !ScreenBuffer32) return;
  // A 32-bit frame is drawn straight into the presented buffer.
  if (VideoMode == 1) return;
  ConvertScreen8();
}

void I_PresentScreen() {
  if (!graphicsopen || !ScreenBuffer32) return;
  I_ConvertScreen();
  if (soft_fullscreen == 2) I_GetWindowPosition(soft_windowxpos, soft_windowypos);
  // r_bltasync: do not wait for the display, that is no vsync.
  if (!Video().present(ScreenBuffer32, ScreenWidth, ScreenHeight, !r_bltasync)) {
    // The texture was lost: made again for the next frame; this one is gone.
    SetTexture();
  }
}

void I_ReadScreen32(uint32_t* buffer) {
  const int64_t pixels = int64_t(ScreenWidth) * ScreenHeight;
  if (VideoMode == 1) {
    if (ScreenBuffer32) MT_CopyMemory(buffer, ScreenBuffer32, pixels * 4);
    return;
  }
  const uint8_t* screen = I_VideoScreenLinks.screen8;
  if (!screen) return;
  for (int64_t i = 0; i < pixels; i++) buffer[i] = ScreenPalette32[screen[i]];
}

void I_ChangeFullScreen(int32_t mode) {
  if (!graphicsopen || mode < 0 || mode > 2) return;
  const int32_t current = soft_fullscreen;
  DisplayWidth = ScreenWidth;
  DisplayHeight = ScreenHeight;
  I_SelectDisplaySize(mode);
  I_ClipToDesktop();
  if (!SetWindowModeChecked(mode)) {
    DisplayWidth = 400;
    DisplayHeight = 300;
    if (!SetWindowModeChecked(mode)) {
      I_Warning(current == 2 ? "I_ChangeFullScreen(): Can not change to window mode\r\n"
                             : "I_ChangeFullScreen(): Can not change to fullscreen mode\r\n");
      I_SelectDisplaySize(current);
      I_ClipToDesktop();
      SetWindowModeChecked(current);
      return;
    }
  }
  soft_fullscreen = mode;
  if (mode == 1)
    I_BlockTaskSwitch();
  else
    I_UnblockTaskSwitch();
  if (!SetTexture()) I_Error("I_ChangeFullScreen(): CreateSurface failed");
}

void I_ResetVideoState() {
  I_ShutDownGraphics();
  I_SetVideoBackend(nullptr);
  oddwidthadjusted = false;
  DisplayWidth = DisplayHeight = 0;
  VideoMode = 0;
  I_VideoScreenLinks = {};
}
