// What the renderer calls above itself: the game's network update, the
// savegame thumbnail and the automap's state, and the steps of the drawing
// layer that the view set-up needs. The game and R_Init install them; a nil
// entry is skipped.
#pragma once

#include <cstdint>

struct player_t;

struct TRenderHooks {
  void (*NetUpdate)() = nullptr;
  // Takes the requested savegame thumbnail from the finished frame; false
  // when none was requested.
  bool (*TakeScreenThumbnail)() = nullptr;
  // The level is the current screen.
  bool (*LevelShown)() = nullptr;
  // The automap covers the whole screen.
  bool (*AutomapFullScreen)() = nullptr;
  void (*ExecuteViewSizeChange)() = nullptr;
  // rowslope and rowslope4 after centery moved.
  void (*BuildRowSlopes)() = nullptr;
  // Fills the view window of screen 0 with one colour.
  void (*RestoreBorderRows)(int32_t colour) = nullptr;
  // Asks for the fake-look row table of the player.
  void (*Fake3DRequestTable)(const player_t* player) = nullptr;
  // Resource files were added from the command line: sprite frames take the
  // newest lump of each name.
  bool (*ExternalFilesAdded)() = nullptr;
  // The game's tic count: the 32-bit caches stamp their entries with it.
  int32_t (*GameTic)() = nullptr;
  // The clock in 16.16 tics when the last tic began (frame interpolation).
  int32_t (*TicStartTime)() = nullptr;
  // Draws every wall batch that may read a 32-bit cache entry; installed
  // while the 32-bit wall queue exists.
  void (*DrainWallBatches32)() = nullptr;
  // Draws and empties the stored 32-bit spans; installed while their list
  // exists.
  void (*DrawStoredSpans32)() = nullptr;
};
extern TRenderHooks R_RenderHooks;

// Calls the hook when installed.
void R_HookNetUpdate();
// The hook's tic, 0 without one.
int32_t R_HookGameTic();
// The hook's tic start time, 0 without one.
int32_t R_HookTicStartTime();
