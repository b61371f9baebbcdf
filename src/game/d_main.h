// The driver: the start-up sequence, the version texts and the engine's shut-down.
#pragma once

#include <string>

#include "game/d_net.h"
#include "game/i_input.h"

// The program entry hands over its arguments; D_KurnMain builds the command
// line from them as its first step.
void D_SetProgramArguments(int argc, const char* const* argv);

// The start-up sequence; called by I_Main once the main window exists. Runs
// the steps that exist, each announced, then quits in order: never returns.
[[noreturn]] void D_KurnMain();

// "MOX version 2.05", the main window's title and the start-up caption.
std::string D_VersionString();
// " built " and the program's version text.
std::string D_BuildString();

// Shuts the engine's parts down in order, each announced.
void D_ShutDown();
