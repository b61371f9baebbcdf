/*
 * Offers a span hook whose empty body ignores its arguments.
 */
#include "render_soft/r_zbufferspans.h"

void R_AddZBufferSpan(int32_t, int32_t, int32_t) {}
