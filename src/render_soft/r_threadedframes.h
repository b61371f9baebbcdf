// The frames that overlap walls, planes and sprite preparation on worker
// threads; nothing until they exist (R_UseThreadedFrames stays false).
#pragma once

struct player_t;

void R_RenderThreadedFrame8(player_t* player);
void R_RenderThreadedFrame32(player_t* player);
