// The wide column drawers: each texel of the run fills col_width pixels of
// its row from col_x rightwards; texel rows wrap at 128. The forms with a
// column state draw that state (the column jobs' copies); the others
// columnstate.
#pragma once

#include "render_soft/r_state.h"

// col_colormap[texel] (slot name R_DrawWideColumn8).
void R_DrawWideColumnPlain8(const ColumnDrawerState& c);
void R_DrawWideColumnPlain8();
// col_colormap[col_translation[texel]] (slot name R_DrawWideTranslatedColumn8).
void R_DrawWideColumnTranslated8();
// Palette32[texel] lit by col_light32 (slot name R_DrawWideColumn32).
void R_DrawWideColumnPlain32(const ColumnDrawerState& c);
void R_DrawWideColumnPlain32();
// col_colormap32[col_translation[texel]], all 32 bits (slot name
// R_DrawWideTranslatedColumn32).
void R_DrawWideColumnTranslated32();
// The blend styles over col_width pixels: the lit texel c and each pixel d.
// table[c x 256 + d] of HalfTransparency8Table, col_alphatable8,
// col_addtable8 and col_subtable8 (slot names R_DrawWideAverageColumn8 ...).
void R_DrawWideColumnAverage8();
void R_DrawWideColumnAlpha8(const ColumnDrawerState& c);
void R_DrawWideColumnAdditive8(const ColumnDrawerState& c);
void R_DrawWideColumnSubtractive8(const ColumnDrawerState& c);
void R_DrawWideColumnAlpha8();
void R_DrawWideColumnAdditive8();
void R_DrawWideColumnSubtractive8();
// c = col_colormap32[texel]: per channel (c + d) >> 1 keeping d's top byte;
// R_BlendAlpha32 by col_alpha; d plus or minus R_ScaleByAlpha32 of c
// (slot names R_DrawWideAverageColumn32 ...).
void R_DrawWideColumnAverage32();
void R_DrawWideColumnAlpha32(const ColumnDrawerState& c);
void R_DrawWideColumnAdditive32(const ColumnDrawerState& c);
void R_DrawWideColumnSubtractive32(const ColumnDrawerState& c);
void R_DrawWideColumnAlpha32();
void R_DrawWideColumnAdditive32();
void R_DrawWideColumnSubtractive32();
