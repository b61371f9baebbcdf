/*
 * Entry points with empty bodies; calling them changes no state.
 */
#include "render_soft/r_cache32.h"

void R_Init32Cache() {}
void R_ShutDown32Cache() {}
void R_Clear32Cache() {}
void R_Reset32Cache() {}
