#include "render_soft/core/r_hirestables.h"

void R_InitHiresTables() {}
