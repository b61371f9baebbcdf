// The view globals that the frame's view set-up writes and every drawing
// unit reads; valid from one view set-up to the next.
#pragma once

#include "Base/d_types.h"

// The point the last frame was rendered from (16.16).
extern fixed_t viewx;
extern fixed_t viewy;

// Added to the view angle of every frame: this node's side or back view in a
// network game (-left, -right, -back).
extern angle_t viewangleoffset;
void R_SetViewAngleOffset(angle_t angle);
