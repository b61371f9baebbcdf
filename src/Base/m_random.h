// Deterministic table-driven random numbers. Separate cursors keep menu,
// sound and newer-action draws from disturbing the simulation's sequence.
#pragma once

#include <cstdint>

// The per-level step of the seeded walk (0..255); demos record it.
extern int32_t RandomSeed;

uint8_t M_MiscRandom();  // menus, sound layer, status bar
uint8_t P_Random();      // the play simulation
uint8_t P_ExtRandom();   // newer actions, expressions, parameter lists
// The same step on a cursor the caller owns.
uint8_t M_CursorRandom(int32_t& cursor);
// Walks SeededRandomTable by RandomSeed + 1.
uint8_t P_SeededRandom();
// low + Round(P_Random * (high - low) / 255), ties to even; one P_Random draw.
int32_t P_RandomBetween(int32_t low, int32_t high);

// The run-time generator, seeded from the clock at start; only ever used to
// choose RandomSeed, never read by the simulation directly.
uint8_t M_SystemRandom();
// Test seam: restarts the run-time generator from a fixed seed.
void M_SeedSystemRandom(uint32_t seed);

// Zeroes the table cursors and the seeded index, empties the save stack;
// RandomSeed keeps its value.
void M_ResetRandom();
void P_SaveRandom();
void P_RestoreRandom();

// Position of the miscellaneous cursor: the game flow's consistency value of
// a player without a map object.
int32_t M_MiscRandomIndex();

// Positions of the play and newer-action cursors and of the seeded walk, for
// comparing runs of the simulation.
int32_t P_RandomIndex();
int32_t P_ExtRandomIndex();
int32_t P_SeededRandomIndex();
