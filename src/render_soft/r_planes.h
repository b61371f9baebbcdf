// The visplanes of a frame, the per-column clip rows the walls narrow, and
// the openings store that drawsegs take their saved rows from. Planes are not
// collected yet: R_FindPlane finds none, so walls mark no plane.
#pragma once

#include <cstdint>

#include "Base/d_types.h"
#include "Base/i_video.h"

struct slopeplane_t;

struct visplane_t {
  fixed_t height;
  int32_t picnum;  // negative: a sky override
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

// The first row below what is covered from the top (view_ceilingclip, -1
// when nothing is) and the first row covered from the bottom (view_floorclip,
// viewheight when nothing is), per view column.
extern int16_t ceilingclip[MAXSCREENWIDTH];
extern int16_t floorclip[MAXSCREENWIDTH];

// count entries that stay put for the frame. The store holds
// SCREENWIDTH x SCREENHEIGHT entries a block and takes a further block when a
// slice does not fit.
int16_t* R_NewOpenings(int32_t count);

// Frame start: the clip rows open, the openings store empty.
void R_ClearVisplanes();
// The plane of a look; none until planes are collected.
visplane_t* R_FindPlane(fixed_t height, int32_t picnum, int32_t lightlevel, fixed_t xoffs, fixed_t yoffs,
                        uint32_t renderflags, bool floor, angle_t angle, fixed_t anglex, fixed_t angley,
                        slopeplane_t* slope, int32_t slopesector);
// The plane that takes start..stop: pl widened, or a split copy.
visplane_t* R_PlaneForRange(visplane_t* pl, int32_t start, int32_t stop);
visplane_t* R_CheckPlane(visplane_t* pl, int32_t start, int32_t stop);
void R_DrawVisplanes();
void R_ResetVisplaneBounds();
