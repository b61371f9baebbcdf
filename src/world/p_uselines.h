// Using: the player presses use on the interactive objects and the lines
// ahead of the ship.
#pragma once

#include <cstdint>

struct mobj_t;
struct player_t;

// How far ahead use reaches objects and lines.
constexpr int32_t USETHINGRANGE = 96;
constexpr int32_t USELINERANGE = 64;

// The first interactive object ahead enters its interact state; then the
// lines ahead are used up to the first that takes the use or blocks.
void P_UseLinesAhead(player_t* player);

// The script event of a used line (flag 0x400); the scripting layer sets it.
// Nil does nothing.
extern void (*PS_EventUseLine)(mobj_t* mo, int32_t linenum, int32_t side);
