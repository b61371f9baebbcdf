// The game's force fields and the teleport effect.
#pragma once

struct line_t;
struct player_t;

// One tic of the level's force fields. Nothing yet.
void TZ_RunForceFields();
// The force field of the line pushes back the player's ship that ran into
// it. Nothing yet.
void TZ_ForceFieldPush(player_t* player, line_t* line);
