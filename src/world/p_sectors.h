// Sector utilities and the per-tic effects of sectors and lines.
#pragma once

// The per-tic update of sector and line effects. Nothing yet.
void P_UpdateSpecials();
