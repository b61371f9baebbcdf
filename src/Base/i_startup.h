// The start-up console window. This body is headless: printed text goes to the
// console text cache and standard output; the progress value is only kept.
#pragma once

#include <cstdint>
#include <string>

void I_OpenStartUpConsole();
void I_CloseStartUpConsole();
bool I_IsStartUpConsoleOpen();
// The window's handle while it is open, else nil (message-box owner).
void* I_GetStartUpConsoleWindow();

// The output hook the start-up sequence installs as PrintHook.
void I_StartUpConsoleOutput(const std::string& text);

// The start-up progress, 0 to 100.
void I_SetStartUpProgress(int32_t value);
int32_t I_GetStartUpProgress();

// The open-file dialog for the game data file; empty when cancelled. No
// dialog exists yet: always empty.
std::string I_AskForDataFile();

// Tests only: closed, progress 0.
void I_ResetStartUpConsole();
