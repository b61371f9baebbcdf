// The custom colormaps maps give their sectors; none are loaded until they
// exist.
#pragma once

void R_InitCustomColormaps();
void R_ShutDownCustomColormaps();
