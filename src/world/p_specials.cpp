/*
 * Gives the game loop a specials update with an empty body.
 */
#include "world/p_specials.h"

void P_UpdateSpecials() {}
