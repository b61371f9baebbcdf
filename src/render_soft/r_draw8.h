// The basic 8-bit column drawers: rows col_yl..col_yh of column col_x of the
// view window from col_source through col_colormap, texture rows stepping by
// col_iscale from col_texturemid at the centre row. Nothing for col_yh < col_yl.
#pragma once

// Texture rows wrap at 128.
void R_DrawColumn8_H128();
// Texture rows wrap at col_textureheight (the 16-bit row, unsigned).
void R_DrawColumn8_HAny();
