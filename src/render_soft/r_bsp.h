// The BSP walk and the solid column ranges of a frame. Until the walk exists
// its stand-in fills the view window with colour 63.
#pragma once

#include <cstdint>

void R_ClearSolidColumnRanges();
void R_WalkBSPNode(int32_t node);
