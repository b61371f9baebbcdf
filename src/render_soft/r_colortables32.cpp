/*
 * A call changes nothing, so it has no order to keep.
 */
#include "render_soft/r_colortables32.h"

void R_Update32BitColorTables() {}
