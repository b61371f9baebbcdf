#include "render_soft/r_slopeplanes.h"

slopeplane_t* currentfloorslope = nullptr;
slopeplane_t* currentceilingslope = nullptr;

void R_SetSubsectorSlopePlanes(subsector_t*) {}
void R_DrawSlopedPlane(visplane_t*) {}
void R_FreeSlopeData() {}
