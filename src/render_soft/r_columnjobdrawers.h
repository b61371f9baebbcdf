// The drawers of column jobs: each draws its record as the unthreaded drawer
// of the same style draws the column state, the record standing in for the
// post's fields of columnstate (col_x, col_yl, col_yh, col_iscale,
// col_texturemid, col_source, col_width, col_alpha, col_colormap32). They
// read the rest of columnstate, which nothing writes while jobs run, write
// only their rectangle and no global, so jobs draw on any threads at once.
#pragma once

#include "render_soft/r_columnjobs.h"
#include "render_soft/r_state.h"

// col_colormap[texel] over the width (as R_DrawWideColumnPlain8).
void R_DrawWideSpriteColumnJob8(const columnjob_t* job);
// col_alphatable8, col_addtable8, col_subtable8 over the width (as
// R_DrawWideColumnAlpha8 ...).
void R_DrawWideAlphaColumnJob8(const columnjob_t* job);
void R_DrawWideAdditiveColumnJob8(const columnjob_t* job);
void R_DrawWideSubtractiveColumnJob8(const columnjob_t* job);
// Column x alone, Palette32 lit by col_light32 (as R_DrawPaletteColumn32).
void R_DrawSpriteColumnJob32(const columnjob_t* job);
// Palette32 lit by col_light32 over the width (as R_DrawWideColumnPlain32).
void R_DrawWideSpriteColumnJob32(const columnjob_t* job);
// The job's colormap32 blended by its alpha over the width (as
// R_DrawWideColumnAlpha32 ...).
void R_DrawWideAlphaColumnJob32(const columnjob_t* job);
void R_DrawWideAdditiveColumnJob32(const columnjob_t* job);
void R_DrawWideSubtractiveColumnJob32(const columnjob_t* job);

// The job drawer of a batch sprite slot; nil for any other drawer.
TColumnJobDrawer R_ColumnJobDrawer(DrawerId drawer);
