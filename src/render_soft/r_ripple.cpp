/*
 * Supplies the ripple drawers with a constant table of zeros.
 */
#include "render_soft/r_ripple.h"

namespace {
const fixed_t stillripple[128] = {};
}  // namespace

void R_InitRippleEffects() {}
const fixed_t* R_CurrentRippleTable() { return stillripple; }
