// The frame's light instances: a dynamic light of a nearby thing's state,
// or the dark shadow under it. Filled while sprites are collected, sorted
// by distance before drawing; the lightmap and the light-boost glows read it.
#pragma once

#include <cstdint>
#include <vector>

struct lightvalues_t;
struct GLShadowStyle;

struct GLLightInstance {
  // Exactly one of the two is set.
  const lightvalues_t* light;   // the light's current values (GL units)
  const GLShadowStyle* shadow;  // the shadow style
  float sqrdist;                // squared distance to the view point
  float x, y, z;                // GL units
};

// gl_lightinstancecount of them are in use; the array only grows.
extern std::vector<GLLightInstance> gl_lightinstances;
extern int32_t gl_lightinstancecount;

void glx_ClearLightInstances();
void glx_SortLightInstances();
void glx_DrawLightBoost();
