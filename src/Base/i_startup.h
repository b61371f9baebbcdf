// The start-up console: a window (or, without a display, the terminal) that
// shows everything printed while the engine starts, the start-up progress, a
// second bar for long sub-steps, the game's title and the network-wait panel.
#pragma once

#include <cstdint>
#include <string>

struct TStartUpView;

// The caption is the version line; "-" until the start-up sequence names it.
void I_OpenStartUpConsole(const std::string& caption = "-");
void I_CloseStartUpConsole();
bool I_IsStartUpConsoleOpen();
// The window's handle while it is open, else nil (message-box owner).
void* I_GetStartUpConsoleWindow();

// The output hook the start-up sequence installs as PrintHook.
void I_StartUpConsoleOutput(const std::string& text);

// The start-up progress, 0 to 100.
void I_SetStartUpProgress(int32_t value);
int32_t I_GetStartUpProgress();
// Shows the title panel with the text.
void I_SetStartUpTitle(const std::string& text);

// While disabled, printed text is only cached; the memo catches up at the
// next printed text after enabling.
void I_EnableStartUpConsoleUpdates();
void I_DisableStartUpConsoleUpdates();

// The second bar: shown at 0 for a total above 0; a step sets round(done x
// maximum / total), capped, and repaints only when that position changes.
void I_BeginStartUpSubProgress(int32_t total);
void I_StepStartUpSubProgress(int32_t done);
void I_EndStartUpSubProgress();

// Prints the text and a line end and shows it on the network-wait panel.
void I_ShowNetWaitMessage(const std::string& text);
void I_HideNetWaitMessage();
// Handles the window's (or terminal's) input; an abort asked for while the
// network panel shows is the fatal error "D_CheckAbort(): Network game
// synchronization aborted.". The network wait calls it on every pass.
void I_PollStartUpConsole();

// Asks for the game's data file: a desktop file chooser when there is a
// display and one is installed, else a prompt when the terminal is
// interactive, else nothing. Only a file of at least 12 bytes starting with
// "QVRes:Tarno" is taken ("Invalid data file" asks again); false with an
// empty name when cancelled or when nobody can be asked.
bool I_AskForDataFile(std::string& name);
// The dialog's check of a chosen file.
bool I_IsAcceptableDataFile(const std::string& name);
// The dialog's loop around another chooser, which gives false to cancel.
bool I_AskForDataFileFrom(bool (*chooser)(std::string& name), std::string& name);

// Tests only.
const TStartUpView& I_StartUpConsoleView();
int32_t I_StartUpSubProgressRepaints();
// Closed, progress 0, updates on, the body picked again at the next open.
void I_ResetStartUpConsole();
