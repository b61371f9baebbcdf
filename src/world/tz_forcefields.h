// The game's force fields and the teleport effect.
#pragma once

// One tic of the level's force fields. Nothing yet.
void TZ_RunForceFields();
