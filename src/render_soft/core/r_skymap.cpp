/*
 * Holds the sky's centre row, which R_InitSkyMap puts back to 100.
 */
#include "render_soft/core/r_skymap.h"

#include "Base/m_fixed.h"

fixed_t skytexturemid = 100 * FRACUNIT;

void R_InitSkyMap() { skytexturemid = 100 * FRACUNIT; }
