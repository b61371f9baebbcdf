// The tic runners of the main loop.
#pragma once

// One tic per main-loop pass (-singletics, timed demos).
extern bool singletics;

// Each pass: the tics that time allows, then one frame. Until commands are
// built and exchanged, a new tic only polls input and dispatches events; the
// runner sleeps until one begins.
void D_RunMultipleTicks();
void D_RunSingleTick();
