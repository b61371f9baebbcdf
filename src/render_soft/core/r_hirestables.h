// The 32-bit light tables of the renderer start-up: the light-boost table and
// the light texture. Nothing yet: the 32-bit output comes later.
#pragma once

void R_InitHiresTables();
