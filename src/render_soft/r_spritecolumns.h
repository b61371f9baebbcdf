// Sprite column drawing: a clipped vissprite's picture column by column, each
// column's posts cut to the clip rows and handed to the style's drawer, runs
// of equal columns of a magnified sprite to its wide drawer in one call. The
// post reader also serves the masked middle textures of walls.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "render_soft/r_state.h"

struct vissprite_t;

// The picture's vertical scale and the row of its top (16.16, kept in 64
// bits: a near thing far above or below the eye lies beyond 32767 rows).
extern fixed_t spryscale;
extern int64_t sprtopscreen;
// Per view column: drawn only above mfloorclip and below mceilingclip.
extern const int16_t* mfloorclip;
extern const int16_t* mceilingclip;

// Runs the drawer on the column state; a drawer that does not exist yet
// draws nothing.
void R_RunColumnDrawer(DrawerId drawer);
// Whether the drawer can draw: it exists, and an 8-bit blend drawer's table
// in the column state (or the half-transparency table) is built. An empty
// slot, or one whose drawer comes later, gives the style's caller the
// normal style.
bool R_ColumnDrawerBuilt(DrawerId drawer);

// Draws a vissprite whose clip arrays are set and thing scale applied.
void R_DrawVisSprite(vissprite_t* v);
// The posts of one picture column at col_x; a bottom limit of -1 is the last
// view row. flags bit 0: see-through (depth tested only).
void R_DrawPostColumn(const uint8_t* column, fixed_t depth, int32_t bottomlimit, int32_t flags);
// The texels of a wall texture's column at `eighths` (of a texel) for the
// drawers: col_source, or in 32-bit frames col_source32 and col_hiresshift.
void R_FetchMaskedWallColumn(int32_t texture, int32_t eighths);
// One post-less run of texels rows from the top screen row.
void R_DrawSolidMaskedColumn(int32_t texels);
// The posts over col_width columns through widemaskedcolumnfunc.
void R_DrawPostColumnWide(const uint8_t* column, int32_t bottomlimit);
// As the two above, each visible post queued as a column job.
void R_QueuePostColumn(const uint8_t* column, fixed_t depth, int32_t bottomlimit, int32_t flags);
void R_QueuePostColumnWide(const uint8_t* column, int32_t bottomlimit);
// Gives back a picture W_CacheSpriteNum cached for drawing.
void R_ReleaseSpritePicture(int32_t lump, void* picture);
