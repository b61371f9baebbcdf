// Applying a view-size change: the window, the projection, the drawer slots
// when the colour depth changed, and every table that follows the window.
#pragma once

void R_ExecuteViewSizeChange();
// Tests only: the drawer slots count as never filled.
void R_ResetViewSizeState();
