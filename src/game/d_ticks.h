// The tic runners of the main loop.
#pragma once

#include <cstdint>

// One tic per main-loop pass (-singletics, timed demos).
extern bool singletics;

// Each pass: the tics that time and the other nodes allow, at least one,
// then one frame. A pass that waits 10 tics without every node's commands
// runs the exit-screen ticker and returns.
void D_RunMultipleTicks();
// One tic from the console player's command, built straight into the
// player's ring; nothing is sent.
void D_RunSingleTick();

// Tics to run from the real tics since the last pass and the tics every
// node has delivered beyond gametic: real + 1 while more wait, at least 1.
int32_t D_CountTics(int32_t real, int32_t avail);

// The clock as 16.16 tics when the last tic ran, for the interpolation.
extern int32_t lastticclock;

// Set on the frame drawn after tics ran and on the first interpolated frame
// of each wait: the HUD composes its picture only then.
extern bool interpolateonce;

// Set by every tic run, cleared after each interpolated frame: the frame
// drawn now follows a new tic (the OpenGL build uploads its canvas then).
extern bool NewTicFrame;

// What the runners call for each tic and frame, in this order. Tests put
// their own in.
struct TTicCalls {
  void (*DoDemoAdvance)();
  void (*RendererTicker)();
  void (*ExitScreenTicker)();
  void (*ConsoleTicker)();
  void (*GameTicker)();
  void (*DrawFrame)();
};
extern TTicCalls D_TicCalls;

// Tests only: the runners' own calls and timing back to the start.
void D_ResetTicRunners();
