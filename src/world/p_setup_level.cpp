// The level set-up sequence.
#include "world/p_setup.h"

void P_SetupLevel(int32_t, int32_t) {}
