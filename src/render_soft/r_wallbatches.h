// The wall batch queues and pools, the drawseg x-range buckets and the
// range z-buffer; nothing until walls are drawn.
#pragma once

void R_InitWallsCache8();
void R_InitWallsCache32();
void R_ShutDownWallsCache8();
void R_ShutDownWallsCache32();
void R_InitZBuffer();
void R_ShutDownZBuffer();
void R_ClearZBuffer();
void R_BuildDrawSegBuckets();
