// The play loop's start-up and shut-down.
#pragma once

void P_Init();
void P_ShutDown();
