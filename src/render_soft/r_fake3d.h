// Fake look up and down: the view rows re-sampled for the player's pitch.
#pragma once

struct player_t;

// The zoom the player's look adds to the projection (none for no player);
// 1.0 until fake look exists.
double R_Fake3DZoomFactor(const player_t* player);
