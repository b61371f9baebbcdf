#include "render_soft/core/r_view.h"

fixed_t viewx;
fixed_t viewy;
