// The 8-bit blend tables and the 15-bit-to-palette table chosen per frame;
// nothing until 8-bit blending exists.
#pragma once

void R_InitTransparency8Tables();
void R_FreeTransparency8Tables();
void R_SelectTransparency8Table();
