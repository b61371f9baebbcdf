// The software build's video output: its start-up, window modes,
// presentation and read-back on the platform's presenter body.
#include <cstring>
#include <string>

#include "Base/c_print.h"
#include "Base/i_displaymodes.h"
#include "Base/i_error.h"
#include "Base/i_shellopen.h"
#include "Base/i_video.h"
#include "Base/m_mem.h"
#include "Base/mt_pool.h"
#include "Base/platform/i_videoout.h"
#include "Base/platform/i_window.h"
#include "Base/v_palettes.h"

namespace {

constexpr int64_t SCREEN32ALIGNMENT = 65536;

// Set once the backend has opened. Presenting and mode changes do nothing while it is false, and a
// second I_InitGraphics returns at once while it is true.
bool graphicsopen = false;
bool taskswitchblocked = false;
bool oddwidthadjusted = false;

// The block and size that MemRelease needs; ScreenBuffer32 holds the aligned address used for
// drawing.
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

// Width and height are clipped separately, so the proportions can change: 1920x1200 on a 1920x1080
// desktop becomes 1920x1080. A desktop size left at 0 clips nothing.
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
  // With fixstallhack on, 1024 becomes 1022; a second call then finds no listed width and returns
  // false.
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

  // Brings the setting into 0 to 2, negative values too: -1 % 3 is -1, adding 3 gives 2, and 2 % 3
  // stays 2.
  soft_fullscreen = ((soft_fullscreen % 3) + 3) % 3;
  if (soft_fullscreen == 1) {
    I_SelectDisplaySize(1);
    if (SetWindowModeChecked(1)) {
      I_BlockTaskSwitch();
    } else {
      // Kept for the warning, because I_ClipToDesktop can change both before it is printed.
      const int32_t wantedwidth = DisplayWidth, wantedheight = DisplayHeight;
      soft_fullscreen = 0;
      I_SelectDisplaySize(0);
      I_ClipToDesktop();
      I_Warning("SetDisplayMode(): Failed to fullscreen %dx%dx%d, trying window mode...\r\n", wantedwidth,
                wantedheight, 32);
      ConsolePrintf("Window Mode %dx%d\r\n", ScreenWidth, ScreenHeight);
      if (!SetWindowModeChecked(0)) {
        I_Warning("SetDisplayMode(): Failed to window mode %dx%d...\r\n", DisplayWidth, DisplayHeight);
        // Last resort after full screen and mode 0 have failed: 640x480 in mode 2. The frame size
        // itself changes here, not just the display size, so the screens are set up again.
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

  // The frame size must be final before the buffer and the texture are made, as both take their
  // size from ScreenWidth and ScreenHeight. The limit works on copies so that a change can be
  // noticed.
  int32_t width = ScreenWidth, height = ScreenHeight;
  I_LimitFrameSize(width, height);
  const bool limited = width != ScreenWidth || height != ScreenHeight;
  ScreenWidth = width;
  ScreenHeight = height;
  // The adjustment stands first so that it runs each time; behind "limited ||" it would be skipped
  // whenever the size had been limited.
  if (I_AdjustOddScreenWidth() || limited) ReInitScreens();

  AllocateScreen32();
  if (!SetTexture()) FatalStep("CreateSurface", -1);
  if (VideoMode == 0) I_BuildPixelPairTable();
}

// Only the backend's close depends on graphicsopen; the remaining steps run on each call, also
// after a start-up that failed to open the backend.
void I_ShutDownGraphics() {
  if (graphicsopen) Video().close();
  graphicsopen = false;
  I_UnblockTaskSwitch();
  I_ClearDisplayModes();
  FreeScreen32();
}

void I_PresentScreen() {
  if (!graphicsopen || !ScreenBuffer32) return;
  I_ConvertScreen();
  // Remembered at each frame in mode 2, since SetWindowModeChecked passes this position on when a
  // mode is set later.
  if (soft_fullscreen == 2) I_GetWindowPosition(soft_windowxpos, soft_windowypos);
  // r_bltasync: do not wait for the display, that is no vsync.
  if (!Video().present(ScreenBuffer32, ScreenWidth, ScreenHeight, !r_bltasync)) {
    // The texture was lost: made again for the next frame; this one is gone.
    SetTexture();
  }
}

// The caller's buffer must hold ScreenWidth * ScreenHeight entries of 4 bytes: 640x480 needs
// 307200 entries, 1228800 bytes. When the source screen does not exist, the buffer is left
// untouched.
void I_ReadScreen32(uint32_t* buffer) {
  const int64_t pixels = int64_t(ScreenWidth) * ScreenHeight;
  if (VideoMode == 1) {
    if (ScreenBuffer32) MT_CopyMemory(buffer, ScreenBuffer32, pixels * 4);
    return;
  }
  // Outside mode 1 the screen holds one palette index per pixel, so each is looked up in the
  // palette as it is now.
  const uint8_t* screen = I_VideoScreenLinks.screen8;
  if (!screen) return;
  for (int64_t i = 0; i < pixels; i++) buffer[i] = ScreenPalette32[screen[i]];
}

void I_ChangeFullScreen(int32_t mode) {
  if (!graphicsopen || mode < 0 || mode > 2) return;
  const int32_t current = soft_fullscreen;
  // Starts again from the frame size, so that a display size clipped for the previous mode does
  // not carry over.
  DisplayWidth = ScreenWidth;
  DisplayHeight = ScreenHeight;
  I_SelectDisplaySize(mode);
  I_ClipToDesktop();
  if (!SetWindowModeChecked(mode)) {
    // One more try at a small size before the change is given up.
    DisplayWidth = 400;
    DisplayHeight = 300;
    if (!SetWindowModeChecked(mode)) {
      I_Warning(current == 2 ? "I_ChangeFullScreen(): Can not change to window mode\r\n"
                             : "I_ChangeFullScreen(): Can not change to fullscreen mode\r\n");
      // Both tries failed. soft_fullscreen has not been written yet and still names the old mode,
      // so only the display size and the window have to be put back.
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

bool I_OpenWebPageWindowed(const std::string& address) {
  // A browser cannot show over an exclusive full screen.
  if (I_WindowMode() == 1) I_ChangeFullScreen(0);
  // Runs whether or not the mode change worked; the result tells only whether the opener started.
  return I_ShellOpen(address);
}

void I_ResetVideoState() {
  // Has to come before the backend is replaced: it closes through Video(), which must still be the
  // one that was opened.
  I_ShutDownGraphics();
  I_SetVideoBackend(nullptr);
  oddwidthadjusted = false;
  DisplayWidth = DisplayHeight = 0;
  VideoMode = 0;
  I_VideoScreenLinks = {};
}
