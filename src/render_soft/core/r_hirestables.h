// The first step of the renderer data start-up: the software lights'
// light-boost table, then their light texture.
#pragma once

void R_InitHiresTables();
