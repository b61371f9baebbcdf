// The slope plane records of the subsector being drawn; none until sloped
// planes are drawn.
#pragma once

struct slopeplane_t;
struct subsector_t;

extern slopeplane_t* currentfloorslope;
extern slopeplane_t* currentceilingslope;

void R_SetSubsectorSlopePlanes(subsector_t* sub);
struct visplane_t;
// Draws a visplane with a sloped bit; nothing until sloped planes are drawn.
void R_DrawSlopedPlane(visplane_t* pl);
// Frees the slope plane pool (its size follows the frame).
void R_FreeSlopeData();
