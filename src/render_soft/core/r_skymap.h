// The sky texture's row at the view centre.
#pragma once

#include "Base/d_types.h"

extern fixed_t skytexturemid;

void R_InitSkyMap();
