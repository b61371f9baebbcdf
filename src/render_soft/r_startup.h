// The software renderer's start-up and shut-down.
#pragma once

void R_Init();
void R_ShutDown();
// The renderer's step of each tic, before the game's; nothing until frame
// interpolation exists.
void R_Ticker();
