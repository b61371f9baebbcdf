// The game's input state and the console player's tic command built from it.
#pragma once

#include <cstdint>
#include <string_view>

#include "Base/d_ticcmd.h"

// The largest forward or side move at the speed index.
int32_t G_MaxMove(int32_t speed);
// Builds the console player's command of this tic (once per new tic).
void G_MakeTicCommand(ticcmd_t& cmd);

// The console player's record as the input reads it.
int32_t G_ConsolePlayerEnergy();
bool G_ConsolePlayerAlive();
// Whether the key is held (codes 0..255).
bool G_KeyDown(int32_t key);
// Whether the mouse button (0..2) or joystick button (0..11) is held.
bool G_MouseButtonDown(int32_t button);
bool G_JoyButtonDown(int32_t button);
// Writes the console player's message text (at most 255 characters).
void G_SetConsoleMessage(std::string_view text);

// A level starts: no key, axis, mouse motion, pause key or save flag held;
// the mouse buttons and the first four joystick buttons released.
void G_ClearLevelInput();

// Tests only: no key, button or motion held, every counter at 0.
void G_ResetInput();
// Tests only: the accumulated mouse motion.
int32_t G_MouseX();
