// The console: the text screen that slides down over the top of the frame,
// shows everything printed, and takes typed command lines.
#pragma once

#include <cstdint>
#include <string>

struct event_t;

// Empties the lines, the ring and the history, feeds the start-up text cache
// into the lines, installs C_PrintHook and registers the console's commands,
// the shell commands and the lump commands.
void C_Init();
// Forgets the lines, the queue and the running command files.
void C_ShutDown();
// The slide speed, full height, characters per line and right edge for the
// size of screen 2; the console's height starts again from 0.
void C_AdjustToScreen();

// Runs the line at the start of the next C_HandleEvent, as coming from the data.
void C_QueueCommand(const std::string& line);
// The console's event taker (first of the three); true when it used the event.
bool C_HandleEvent(const event_t& ev);
// One console tic: delays, sliding and the cursor blink.
void C_Ticker();
// Composes the console image on screen 2 when something changed and copies
// its visible rows onto the top of the frame.
void C_DrawConsole();
// True unless the console is closed.
bool C_IsConsoleActive();
// The rows of the frame the console covers now.
int32_t C_GetConsoleHeight();

// The start-up command files: MOX.con (written when missing), the autoexec
// file, every AUTOEXEC lump, then the file after -con.
void C_RunAutoExec();
// The output hook: the standard-output log while mirror_stdout is on,
// standard output, then the console's lines.
void C_PrintHook(const std::string& text);
// Adds one line of the first count characters of text (-1: all); a
// backspace character takes back the character before it.
void C_AddLine(const std::string& text, int32_t count = -1);
