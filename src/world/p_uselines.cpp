#include "world/p_uselines.h"

void P_UseLinesAhead(player_t*) {}
