// The thinker ring: every record that acts once per tic begins with a
// thinker_t and lives in level zone memory. Removal is deferred to the next
// walk, so thinkers may remove themselves or others while the ring runs.
#pragma once

struct thinker_t;

// Runs a thinker for one tic; nil means the thinker stays but does nothing.
using thinkfunc_t = void (*)(thinker_t* thinker);

struct thinker_t {
  thinker_t* prev;
  thinker_t* next;
  thinkfunc_t function;
};

// The ring head: prev is the last thinker, next the first; empty when it
// points to itself both ways.
extern thinker_t ThinkerRing;

// Empties the ring and the key index; frees nothing (the memory goes with the
// level's zone tag).
void P_InitThinkers();
// Appends at the end of the ring, so the run order is the order of creation.
// A map object (function P_MobjThinker, set before the call) is also filed
// under its key.
void P_AddThinker(thinker_t* thinker);
// Marks the thinker removed; it stays linked and allocated until the next walk.
// A map object leaves the key index at once.
void P_RemoveThinker(thinker_t* thinker);
// The removed mark: only its address is used.
void P_ThinkerRemovedMark(thinker_t* thinker);

// Whether the thinker runs while the game is frozen: only player map objects.
bool P_ThinksWhileFrozen(const thinker_t* thinker);

// One walk of the ring: frees removed thinkers, runs the others.
void P_RunThinkers();
