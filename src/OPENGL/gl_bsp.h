// The OpenGL renderer's BSP walk: front to back through the nodes, skipping
// children whose box lies in blocked directions, registering each reached
// subsector's floor and ceiling and handing its segs through the angle
// clipper to the wall code. It reads the world and writes only renderer
// state.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

struct GLPlane;
struct sector_t;
struct seg_t;

// The sector being walked: the subsector's own or the view's copy of a
// height-transfer sector.
extern sector_t* glx_FrontSector;

// Per sector, what this view chose for it.
struct TGLSectorView {
  int32_t floorstamp;  // valid count the substitute floor was found for
  bool hasfloor;
  fixed_t floorheight;
  int32_t ceilingstamp;
  bool hasceiling;
  fixed_t ceilingheight;
};
// Indexed by sector number; sized to the level at the walk's start.
extern std::vector<TGLSectorView> glx_SectorViews;

// Where the walk hands its results; each starts as the function named.
struct TGLWalkCalls {
  void (*addwall)(seg_t* seg);                                                   // glx_AddWall
  void (*addflats)(int32_t subsector, const GLPlane* floor, const GLPlane* ceiling);  // glx_AddFlats
  void (*addsectorsprites)(sector_t* sector);                                    // R_AddSectorSprites
};
extern TGLWalkCalls glx_WalkCalls;

// From a node (the root is the number of nodes - 1; -1 on a map without
// nodes is subsector 0).
void R_RenderBSPNode(int32_t node);
void R_AddSubsectorGL(int32_t number);
void R_AddLineGL(seg_t* seg);
// Some part of the box (top, bottom, left, right) is in an open direction.
bool R_CheckBBoxGL(const fixed_t* box);
// A two-sided seg that closes the view completely, its sectors as the view
// sees them (height transfers applied).
bool R_IsClosedLineGL(const seg_t* seg, const sector_t& front, const sector_t& back);
// The picture a floor or ceiling shows: a sky of a sector with a negative
// sky-transfer value shows that value.
int32_t R_FloorPicForView(const sector_t& sector);
int32_t R_CeilingPicForView(const sector_t& sector);
