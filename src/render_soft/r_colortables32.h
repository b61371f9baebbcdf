// The 32-bit colour tables after a palette or colormap change; nothing until
// the palette effects exist.
#pragma once

void R_Update32BitColorTables();
