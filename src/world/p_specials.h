// Sector utilities and sector specials.
#pragma once

// The per-tic update of sector and line specials. Nothing yet.
void P_UpdateSpecials();
