// The sky texture and its scale; nothing until the sky is drawn.
#pragma once

void R_InitSkyMap();
