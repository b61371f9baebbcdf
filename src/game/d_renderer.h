// The renderer as the game reaches it: each program's build table names its
// renderer's functions, so that the game library links neither renderer.
// A nil entry does nothing (and draws no interpolated frame).
#pragma once

#include <cstdint>

struct player_t;

struct TDRenderer {
  void (*init)() = nullptr;                                          // R_Init
  void (*shutdown)() = nullptr;                                      // R_ShutDown
  void (*ticker)() = nullptr;                                        // R_Ticker
  void (*renderplayerframe)(player_t* player) = nullptr;             // R_RenderPlayerFrame
  void (*fillviewwindow)(int32_t screen, int32_t colour) = nullptr;  // R_FillViewWindow
  void (*executeviewsizechange)() = nullptr;                         // R_ExecuteViewSizeChange
  void (*setrenderingfunctions)() = nullptr;                         // R_SetRenderingFunctions
  void (*buildviewborder)() = nullptr;                               // R_BuildViewBorder
  void (*drawviewborder)() = nullptr;                                // R_DrawViewBorderIfSmaller
  void (*drawdiskicon)() = nullptr;                                  // R_DrawDiskBusyIcon
  // Set when the view border is to be built again (borderneedsrebuild).
  bool* borderneedsrebuild = nullptr;
  void (*storeinterpolation)() = nullptr;                            // R_StoreInterpolationData
  bool (*interpolateframe)() = nullptr;                              // R_InterpolateFrame
  void (*restoreinterpolation)() = nullptr;                          // R_RestoreInterpolationData
  void (*resetinterpolation)() = nullptr;                            // R_ResetInterpolation
  void (*shutdowninterpolation)() = nullptr;                         // R_ShutDownInterpolation
  // The buffers sized by the frame, torn down and made again around a
  // display-mode change.
  void (*shutdowndepthbuffer)() = nullptr;                           // R_ShutDownDepthBuffer
  void (*freevisplanedata)() = nullptr;                              // R_FreeVisplaneData
  void (*freeslopedata)() = nullptr;                                 // R_FreeSlopeData
  void (*free3dfloordata)() = nullptr;                               // R_Free3DFloorData
  void (*shutdownfake3d)() = nullptr;                                // R_ShutDownFake3D
  void (*initdepthbuffer)() = nullptr;                               // R_InitDepthBuffer
  void (*initfake3d)() = nullptr;                                    // R_InitFake3D
};

// The entries of the installed build's renderer.
void D_InitRenderer();
void D_ShutDownRenderer();
void D_RendererTicker();
void D_RenderPlayerFrame(player_t* player);
void D_FillViewWindow(int32_t screen, int32_t colour);
void D_ExecuteViewSizeChange();
void D_SetRenderingFunctions();
void D_BuildViewBorder();
void D_DrawViewBorder();
void D_DrawDiskIcon();
// True once after the renderer asked for the border to be built again.
bool D_TakeBorderRebuild();
// Asks for the border to be built again at the next frame.
void D_RequestBorderRebuild();
void D_StoreInterpolationData();
bool D_InterpolateFrame();
void D_RestoreInterpolationData();
void D_ResetInterpolation();
void D_ShutDownInterpolation();

// The installed build's presentation of the frame and window-mode switch.
void D_PresentFrame();
void D_ChangeFullScreen(int32_t mode);
