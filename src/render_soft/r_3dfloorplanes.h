// 3D floors: per visible subsector of a sector with a slab, the one face of
// the slab the view sees as a plane and the slab's silhouette as the
// window the subsector's walls leave open; the slab sides of wall ranges
// whose back sector has a slab; the planes drawn after the others with the
// depth buffer running.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct drawseg_t;
struct sector_t;
struct slabclip_t;
struct subsector_t;

constexpr int32_t MAX3DFLOORPLANES = 65536;
// A plane flag: the face is not drawn (the view is inside the slab).
constexpr uint32_t PLANE_HIDDENFACE = 0x10;

// The window of the subsector being drawn, nil when it has none.
extern slabclip_t* CurrentSlabClip;
// Tests only: every subsector takes this window in place of its own (nil:
// each its own).
void R_Set3DFloorWindowForTests(slabclip_t* window);

// The subsector's face and window, made current (none without a slab, a
// polygon in view or room in the pool); the floor light level becomes the
// slab's light.
void R_Add3DFloorPlane(subsector_t* sub, int16_t* floorlight);
// The slab sides of a two-sided range whose back sector has a slab: its
// pieces, their lights, and the side's masked columns.
void R_Setup3DFloorSides(drawseg_t* ds, sector_t* front, sector_t* back);
// The frame's faces farthest first, after the ordinary planes, with the
// depth buffer on and the spans depth-tested against the walls.
void R_Draw3DFloorPlanes();
// The same with the span depths recorded and flushed in bands; the spans
// themselves are stored for the row executor.
void R_Draw3DFloorPlanesThreaded();
// The slab sides of the drawseg between two columns, in the masked pass;
// each column is drawn once a frame.
void R_Render3DFloorMaskedRange(drawseg_t* ds, int32_t x1, int32_t x2);

// The next record of the pool, reset; none when the frame has used all.
slabclip_t* R_New3DFloorPlane();
// Frame start: no record is in use.
void R_Clear3DFloorPlanes();
int32_t R_3DFloorPlaneCount();
slabclip_t* R_3DFloorPlane(int32_t index);
// Frees the records' blocks (their size follows the frame).
void R_Free3DFloorData();

// One projected outline point: view column and row.
struct screenpoint_t {
  int32_t column, row;
};
// Widens the record by every edge of the closed outline: the silhouette
// always, and with `plane` the face's rows and column range too.
void R_Scan3DFloorOutline(const std::vector<screenpoint_t>& points, slabclip_t& record, bool plane);
// Fits the face's rows to the frame's clip rows and lets the face close
// the clip rows it covers.
void R_Fit3DFloorPlaneToClips(slabclip_t& record);
