/*
 * Defines the hook itself, null until something sets it.
 */
#include "world/r_interpolation.h"

void (*R_SetInterpolationSkip)(int32_t tics) = nullptr;
