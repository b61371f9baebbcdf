// The visplanes of a frame; none until planes are drawn.
#pragma once

void R_ClearVisplanes();
void R_DrawVisplanes();
void R_ResetVisplaneBounds();
