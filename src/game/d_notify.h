// Deferred requests the main loop applies between tics: the display-mode
// change, which tears down and rebuilds everything sized by the frame.
#pragma once

#include <cstdint>

// Asks for that display size; applied at the end of the main-loop pass. A
// later request replaces one not yet applied.
void D_NotifyDisplayModeChange(int32_t width, int32_t height);
// Applies what was requested since the last pass.
void D_ProcessNotifications();

// Width even, 320..4096; height even, 200..3072 and at most the width.
void V_ClampDisplayMode(int32_t& width, int32_t& height);
// False when the size, as asked or clamped, is the current frame size;
// otherwise applies it.
bool V_SetDisplayMode(int32_t width, int32_t height);
// Every frame-sized part down, the new size, every part up again.
bool V_ApplyDisplayMode(int32_t width, int32_t height);

// What a display-mode change calls, in its order, in one table so that tests
// can watch it. Each entry starts as the function named beside it; the
// renderer's come from the installed build (none in a build without them).
struct TDisplayModeCalls {
  void (*WaitAllTasks)();         // MT_WaitAllTasks
  void (*ShutDownDepthBuffer)();  // R_ShutDownDepthBuffer
  void (*FreeVisplaneData)();     // R_FreeVisplaneData
  void (*FreeSlopeData)();        // R_FreeSlopeData
  void (*Free3DFloorData)();      // R_Free3DFloorData
  void (*ShutDownFake3D)();       // R_ShutDownFake3D
  void (*Clear32Cache)();         // R_Clear32Cache
  void (*CloseAutomap)();         // AM_Close
  void (*ShutDownGraphics)();     // the build's video shut-down, I_ShutDownGraphics
  void (*ReInitScreens)();        // V_ReInit
  void (*InitGraphics)();         // the build's video start-up, I_InitGraphics
  void (*OpenAutomap)();          // AM_Open, while a level is loaded
  void (*AdjustConsole)();        // C_AdjustToScreen
  void (*SetViewSizePending)();   // the renderer's view-size flag
  void (*InitDepthBuffer)();      // R_InitDepthBuffer
  void (*InitFake3D)();           // R_InitFake3D
  void (*InitFuzzOffsets)();      // R_InitFuzzOffsets
  void (*FillMinusOneColumns)();  // R_FillMinusOneColumns
  void (*ResizeOverlay)();        // the overlay's ResizeScreenBuffer
};
extern TDisplayModeCalls D_DisplayModeCalls;

// Tests only: no request pending and the calls back to their functions.
void D_ResetNotifications();
