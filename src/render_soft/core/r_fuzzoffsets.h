// The fuzz (shadow) column offsets scaled to the frame width. Nothing yet:
// shadow things come with the things in view.
#pragma once

void R_InitFuzzOffsets();
