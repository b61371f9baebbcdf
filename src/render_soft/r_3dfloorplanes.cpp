#include "render_soft/r_3dfloorplanes.h"

slabclip_t* CurrentSlabClip = nullptr;

void R_Add3DFloorPlane(subsector_t*, int16_t*) {}
void R_Setup3DFloorSides(drawseg_t*, sector_t*, sector_t*) {}
void R_Draw3DFloorPlanes() {}
void R_Draw3DFloorPlanesThreaded() {}
void R_Render3DFloorMaskedRange(drawseg_t*, int32_t, int32_t) {}
void R_Free3DFloorData() {}
