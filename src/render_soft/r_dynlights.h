// The software lights: soft round halos that the lights of things add onto
// the walls and planes the range z-buffer shows inside each light's sphere.
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct lightvalues_t;
struct mobj_t;

// One projected light: its screen columns, sphere depths (scales) and colour.
struct vislight_t {
  int32_t x1, x2;
  fixed_t x, y, z;
  fixed_t startfrac;  // map units across the sphere at x1
  fixed_t scale;      // at the centre
  fixed_t xstep;      // map units per screen column
  fixed_t backscale, frontscale;
  fixed_t backspan, frontspan;
  fixed_t top;  // z + radius - view z
  uint32_t colour;  // 0x00RRGGBB
};

// One collected light.
struct softlight_t {
  const lightvalues_t* values;
  float distance2;  // squared, to the view point
  fixed_t x, y, z;
  fixed_t size;
  vislight_t* vis;  // nil when not projected
};

constexpr int32_t MAXVISLIGHTS = 1024;
constexpr float LIGHTFARDISTANCE2 = 4194304.0f;  // 2048 squared

extern softlight_t* softlights;
extern int32_t numsoftlights;

// Frees the light definitions and the light list.
void R_DynamicLightsDone();
// The software lights of a frame: emptied, filled from the things drawn and
// those near the view, then drawn over the scene.
void R_ClearSoftLights();
void R_AddThingLights(mobj_t* thing);
void R_AddLightsNearView();
void R_DrawSoftLights();
// The same, the columns shared out among the execute workers: slice k of n
// draws the runs of 16 columns r = x div 16 with r mod n = k (n <= 0: the
// workers' default count).
void R_DrawSoftLightsThreaded();
void R_DrawSoftLightsSliced(int32_t slices);

// The steps the two share.
void R_SetupSoftLights();
void R_SortSoftLights();
void R_ProjectSoftLights();
// The next pool record; nil once the pool is used up.
vislight_t* R_NewVisLight();
vislight_t* R_ProjectVisLight(fixed_t x, fixed_t y, fixed_t z, uint32_t colour, fixed_t radius);
// The light's columns in the runs of 16 columns r with r mod count = slice.
void R_DrawVisLight(const softlight_t& light, int32_t slice, int32_t count);
