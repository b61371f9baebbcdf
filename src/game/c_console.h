// The console's start-up and output hook.
#pragma once

#include <string>

struct event_t;

// Takes over the console text cache, installs C_ConsoleOutput as PrintHook and
// registers the console's own commands.
void C_Init();
// Writes the text to the standard-output log while mirror_stdout is on, then
// shows it.
void C_ConsoleOutput(const std::string& text);
// True while the console is open; the console never opens yet.
bool C_IsConsoleActive();
// Takes the events the console uses; declines while it never opens.
bool C_Responder(const event_t& ev);
// Removes the console's hook.
void C_ShutDown();
// One console tic; nothing while it never opens.
void C_Ticker();

// Draws the console while it is open; nothing while it never opens.
void C_DrawConsole();
