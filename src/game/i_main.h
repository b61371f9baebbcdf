// The system layer's orchestration: the main routine, the start-up of the
// system services, the per-frame and per-tic calls and the ordered shut-down's
// step list. They name the sound, input, network and engine parts, so they
// live here, above every library they call.
#pragma once

#include <cstdint>

// The program entry (programs/mox/main.cpp) installs its last-chance handlers
// and hands its arguments to the start-up sequence, then calls I_Main.
// I_Main sets the system hooks, opens the main window and hands over to
// D_KurnMain; it never returns.
[[noreturn]] void I_Main();

// Hands the lower libraries what they call upward: the ordered shut-down's
// step list (run by I_Destroy), the fatal-error road's end of a demo
// recording and the window's input activation. Repeating it changes nothing.
void I_SetSystemHooks();

// The steps of I_Destroy, each announced, in order; a fatal error during a
// normal quit enters again with code 1 and skips every step already begun.
void I_ShutDownSteps(int32_t code);

// Once per frame: window events, music, input.
void I_StartFrame();
// Once per tic: input, unless the window is inactive.
void I_StartTick();

// Announced start-up of the system services, then registers "usemmx, mmx".
void I_Init();
