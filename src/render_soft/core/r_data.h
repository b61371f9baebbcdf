// The renderer's picture catalogues (textures, flats, sprite lumps) and the
// default colormaps: built once at start-up, shared by both renderers, and
// behind the world's texture and flat names from then on.
#pragma once

// In order: the 32-bit light tables, textures, flats, sprite lumps, the
// colormap data and the fuzz offsets; then installs the name provider and
// hands the play code its tables.
void R_InitData();
// Frees every table R_InitData built and withdraws the name provider. While
// a fatal error is handled it leaves the sprite lump cache alone.
void R_FreeMemory();
// Level set-up: the per-frame pools start empty, the tall-column cache too.
void R_ResetLevelRenderData();
// Loads the level's flats, textures and sprites and prints their memory use,
// and fills the 32-bit caches of the software renderer with them.
void R_PrecacheLevel();
// The same without the 32-bit caches (the OpenGL build's precache).
void R_PrecacheLevelLumps();
