// The software lights' light-boost table and light texture. Nothing while
// software lights are not built.
#pragma once

void R_InitLightBoost();
void R_InitLightTexture();
