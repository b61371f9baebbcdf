// The visplanes of a frame, the per-column clip rows the walls narrow, and
// the openings store that drawsegs take their saved rows from.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/i_video.h"

struct slopeplane_t;

struct visplane_t {
  fixed_t height;
  int32_t picnum;  // negative: a sky override, the low 31 bits its line
  int32_t lightlevel;
  int32_t minx;
  int32_t maxx;
  fixed_t xoffs;
  fixed_t yoffs;
  uint32_t renderflags;
  int32_t slopesector;  // -1 none
  angle_t angle;
  fixed_t anglex;
  fixed_t angley;
  slopeplane_t* slope;
  // SCREENWIDTH + 2 entries, column x at x + 1; 65535 in top: unused.
  uint16_t* top;
  uint16_t* bottom;
};

constexpr int32_t MAXVISPLANES = 65536;
constexpr uint16_t PLANEUNUSED = 65535;
// Plane render flags: rippled, sloped.
constexpr uint32_t PLANE_RIPPLE = 0x01 | 0x02;
constexpr uint32_t PLANE_SLOPED = 0x20 | 0x40;

// The first row below what is covered from the top (view_ceilingclip, -1
// when nothing is) and the first row covered from the bottom (view_floorclip,
// viewheight when nothing is), per view column.
extern int16_t ceilingclip[MAXSCREENWIDTH];
extern int16_t floorclip[MAXSCREENWIDTH];

// The frame's visplanes in creation order.
extern visplane_t visplanes[MAXVISPLANES];
extern int32_t numvisplanes;

// count entries that stay put for the frame. The store holds
// SCREENWIDTH x SCREENHEIGHT entries a block and takes a further block when a
// slice does not fit.
int16_t* R_NewOpenings(int32_t count);

// Frame start: the clip rows open, no visplanes, the openings store empty.
void R_ClearVisplanes();
// The slot a look starts probing at.
uint32_t R_PlaneHash(fixed_t height, int32_t picnum, int32_t lightlevel, int32_t slopesector, fixed_t xoffs,
                     fixed_t yoffs, uint32_t renderflags, angle_t angle, fixed_t anglex, fixed_t angley);
// The plane of a look: one seen this frame, or a new one.
visplane_t* R_FindPlane(fixed_t height, int32_t picnum, int32_t lightlevel, fixed_t xoffs, fixed_t yoffs,
                        uint32_t renderflags, bool floor, angle_t angle, fixed_t anglex, fixed_t angley,
                        slopeplane_t* slope, int32_t slopesector);
// The plane that takes start..stop: pl widened, or a split copy.
visplane_t* R_PlaneForRange(visplane_t* pl, int32_t start, int32_t stop);
// A new plane of pl's look for start..stop.
visplane_t* R_CheckPlane(visplane_t* pl, int32_t start, int32_t stop);
// Draws every visplane of the frame.
void R_DrawVisplanes();
// Every used record's columns back to unused.
void R_ResetVisplaneBounds();
// Level set-up: the column arrays go.
void R_FreeVisplaneData();
