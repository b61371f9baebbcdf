// The game's force fields and the teleport effect.
#pragma once

// One tic of the level's force fields. Nothing yet.
void TZ_RunForceFields();
// Level start: binds the triggers to their grid cells and sets up the
// force-field sectors (special bit 0x0400). Nothing yet.
void TZ_InitForceFields();
