// Demo recording and playback as start-up and the fatal-error road see them.
#pragma once

#include <string>
#include <string_view>

// demorecording and demoplayback are declared with the other game-flow flags
// the world reads.
#include "world/g_flowstate.h"

// The demo to play or being recorded.
extern std::string demoname;
// Play one demo and quit, in place of the title loop.
extern bool singledemo;
// A timed playback (-timedemo).
extern bool timingdemo;

// Ends the recording so that what was recorded so far is kept.
void G_CheckDemoStatus();
// Sets up recording into the name (".lmp" added when it has no '.').
void G_StartDemoRecording(std::string_view name);
// Writes the demo header; the main loop calls it once.
void G_BeginDemoRecording();
// Requests playback of the demo when it is found. Until demos are read none
// is: a warning and false.
bool G_DeferedPlayDemo(std::string_view name);
// The play-demo request's action; until demos are read it only clears the
// request.
void G_DoPlayDemo();
// Requests a timed playback of the demo lump, one tic per pass.
void G_StartTimeDemo(std::string_view name);

// An old-format demo plays: no consistency check.
extern bool olddemomode;
// The next command of the demo into cmd, and cmd appended to the recording;
// nothing until demos are read and written.
struct ticcmd_t;
void G_ReadDemoTicCommand(ticcmd_t& cmd);
void G_WriteDemoTicCommand(const ticcmd_t& cmd);

// Tests only: nothing recorded or requested.
void G_ResetDemo();
