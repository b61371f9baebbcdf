// The wall batch queues and pools; nothing until walls are batched.
#pragma once

void R_InitWallsCache8();
void R_InitWallsCache32();
void R_ShutDownWallsCache8();
void R_ShutDownWallsCache32();
