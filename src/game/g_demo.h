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
// Requests playback of the demo.
void G_DeferedPlayDemo(std::string_view name);
// Requests a timed playback of the demo lump, one tic per pass.
void G_StartTimeDemo(std::string_view name);

// Tests only: nothing recorded or requested.
void G_ResetDemo();
