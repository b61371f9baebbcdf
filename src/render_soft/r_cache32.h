// The 32-bit wall and flat colour caches: created, emptied and freed with
// the renderer; nothing is cached until they exist.
#pragma once

void R_Init32Cache();
void R_ShutDown32Cache();
void R_Clear32Cache();
void R_Reset32Cache();
