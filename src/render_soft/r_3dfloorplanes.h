// 3D floors: the subsector's slab plane, the slab sides of wall ranges and
// the planes; none until they are drawn.
#pragma once

#include <cstdint>

struct drawseg_t;
struct sector_t;
struct slabclip_t;
struct subsector_t;

// The window of the subsector being drawn, nil when it has none.
extern slabclip_t* CurrentSlabClip;

// May replace the floor light level with the slab's.
void R_Add3DFloorPlane(subsector_t* sub, int16_t* floorlight);
void R_Setup3DFloorSides(drawseg_t* ds, sector_t* front, sector_t* back);
void R_Draw3DFloorPlanes();
// Their spans stored, for the row executor.
void R_Draw3DFloorPlanesThreaded();
// The slab sides of the drawseg between two columns, in the masked pass.
void R_Render3DFloorMaskedRange(drawseg_t* ds, int32_t x1, int32_t x2);
// Frees the 3D-floor plane pool (its size follows the frame).
void R_Free3DFloorData();
