// The script overlay's drawer as the game flow reaches it: one drawer from
// the scripts' compilation at start-up to the script system's shut-down.
#pragma once

#include <cstdint>

class TOverlayDrawer;

// Nil while there is no drawer.
TOverlayDrawer* PS_OverlayDrawer();

// Makes the drawer (once), links it to the world's actions, the scripts and
// the savegame, and registers the overlay commands.
void PS_InitOverlay();
void PS_ShutDownOverlay();
// Gives the script system the two calls above.
void PS_InstallOverlayLife();

// Copies the overlay onto the frame while the level is the screen.
void PS_DrawOverlay();
// Frame rows from the top the overlay reaches; 0 off the level.
int32_t PS_OverlayTopRows();
// Makes the overlay's screen map again for the current frame size.
void PS_ResizeOverlayScreenBuffer();

// The eight overlay console commands.
void PS_AddOverlayCommands();
