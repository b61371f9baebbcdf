// The software renderer's start-up and shut-down.
#pragma once

void R_Init();
void R_ShutDown();
