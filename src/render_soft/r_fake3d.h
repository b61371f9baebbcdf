// Fake look up and down: the view rows re-sampled for the player's pitch.
// Nothing is re-sampled until fake look exists.
#pragma once

struct player_t;

// The zoom the player's look adds to the projection (none for no player);
// 1.0 until fake look exists.
double R_Fake3DZoomFactor(const player_t* player);
void R_InitFake3D();
void R_ShutDownFake3D();
// Asks for the row table of the player's look.
void R_Fake3DRequestTable(const player_t* player);
// Waits until the row table asked for is built (threaded frames).
void R_Fake3DWaitTable();
// The clip rows of the frame, and the rows stretched at its end.
void R_Fake3DSetupClip();
void R_Fake3DStretchRows();
