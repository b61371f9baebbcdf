/*
 * Holds the view globals and handles a change of view size in two stages. R_SetViewSize records
 * the wanted size and detail and raises viewsizepending; R_SetViewWindowSize later works from the
 * recorded size, not from the live setting. A new setting therefore leaves the current window
 * alone until the second call.
 */
#include "render_soft/core/r_view.h"

#include <algorithm>

#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "resources/v_video.h"

fixed_t viewx;
fixed_t viewy;
player_t* viewplayer = nullptr;
fixed_t viewz;
angle_t viewangle;
int32_t viewextralight;
fixed_t viewsine;
fixed_t viewcosine;
double viewsinef;
double viewcosinef;
double viewaspectf;
subsector_t* viewsubsector = nullptr;
bool view3dfloorseen = false;
int32_t viewfixedcolormapnum = 0;
uint8_t* viewfixedcolormap = nullptr;
int32_t visitcount = 0;
int32_t renderframe = 0;

angle_t viewangleoffset = 0;

int32_t requestedblocks = -1;
int32_t requesteddepth = -1;
bool viewsizepending = false;
bool palettechanged = false;

int32_t viewwidth = 0;
int32_t viewheight = 0;
int32_t viewwindowx = 0;
int32_t viewwindowy = 0;
int32_t centerx = 0;
int32_t centery = 0;
fixed_t centerxfrac = 0;
fixed_t centeryfrac = 0;

void R_SetViewAngleOffset(angle_t angle) { viewangleoffset = angle; }

void R_SetViewSize() {
  detaillevel = std::clamp(detaillevel, 0, 1);
  // The recorded values start at -1, which a clamped detaillevel never equals, so the first call
  // always makes a request.
  if (requestedblocks == screenblocks && requesteddepth == detaillevel) return;
  // Must be tested before requesteddepth is overwritten below.
  if (requesteddepth != detaillevel) palettechanged = true;
  viewsizepending = true;
  requestedblocks = screenblocks;
  requesteddepth = detaillevel;
}

void R_SetViewWindowSize() {
  if (requestedblocks > 10) {
    viewwidth = ScreenWidth;
    viewheight = ScreenHeight;
  } else if (requestedblocks == 10) {
    viewwidth = ScreenWidth;
    viewheight = V_ScaleY(STATUSBARTOP);
  } else {
    // A window smaller than one block would leave the tables empty.
    const int32_t blocks = std::max(requestedblocks, 1);
    // Rounded down to a multiple of 8: a width of 1024 at 7 blocks gives 716, then 712.
    viewwidth = ScreenWidth * blocks / 10 & ~7;
    viewheight = V_ScaleY(STATUSBARTOP) * blocks / 10 & ~7;
  }
  centery = viewheight / 2;
  centerx = viewwidth / 2;
  centerxfrac = centerx << FRACBITS;
  centeryfrac = centery << FRACBITS;
}
