// Using: the player presses use on the lines ahead of the ship.
#pragma once

struct player_t;

// Activates the first usable line ahead. Nothing yet.
void P_UseLinesAhead(player_t* player);
