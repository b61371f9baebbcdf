// What the explosion actions do to each big explosion they spawn.
#pragma once

struct mobj_t;

// Soundless, and some way into its state: the remaining tics are a P_Random
// draw modulo the state's tics (0 becomes 1); a state without a positive
// duration is left as it is.
void P_StartBigExplosion(mobj_t* explosion);
