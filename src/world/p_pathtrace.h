// Tracing a path through the blockmap: the lines and map objects it crosses
// are collected cell by cell, then visited in order of distance along it.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "world/p_maputl.h"

struct line_t;
struct mobj_t;

struct tracehit_t {
  fixed_t fraction;  // along the trace: 0 at its start, 1.0 at its end
  uint8_t isline;    // 1 line, 0 map object
  union {
    line_t* line;
    mobj_t* mobj;
  };
};

constexpr int32_t PT_ADDLINES = 1;
constexpr int32_t PT_ADDTHINGS = 2;
constexpr int32_t PT_EARLYOUT = 4;  // a one-sided line before the end stops the collection

// The path being traced (start and direction).
extern dirline_t Trace;

using TTraceFunc = bool (*)(tracehit_t* hit);

// The hit array in level memory, 128 entries (level set-up).
void P_InitTraceHits();
// False when the collection stopped early or func returned false.
bool P_TracePath(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int32_t flags, TTraceFunc func);
// Calls func for each collected hit by increasing fraction (the first
// collected of equal ones first) up to maxfraction; false when func did.
bool P_VisitTraceHits(TTraceFunc func, fixed_t maxfraction);
// The hits the last trace collected, in collection order.
int32_t P_TraceHitCount();
const tracehit_t* P_TraceHits();
