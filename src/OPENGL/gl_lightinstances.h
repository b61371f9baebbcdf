// The frame's light instances: a dynamic light of a nearby thing's state,
// or the dark shadow under it. Filled while sprites are collected, sorted
// by distance before drawing; the lightmap and the light-boost glows read it.
#pragma once

#include <cstdint>
#include <vector>

struct lightvalues_t;
struct GLShadowStyle;
struct GLSprite;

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

// The same values at the same place: drawn or splatted once.
inline bool glx_SameLightInstance(const GLLightInstance& a, const GLLightInstance& b) {
  return a.light == b.light && a.shadow == b.shadow && a.x == b.x && a.y == b.y && a.z == b.z;
}

void glx_ClearLightInstances();
// Appended; the array grows to count + 32 when full.
void glx_AddLightInstance(const GLLightInstance& instance);
// One instance per light of the sprite's state listed for the thing's type.
void glx_AddThingLights(const GLSprite& sprite);
// The dark instance on the floor under the sprite's thing.
void glx_AddThingShadow(const GLSprite& sprite);
// By squared distance, ascending.
void glx_SortLightInstances();
// With uselightboost, every instance as an additive disc facing the viewer,
// farthest first; an instance equal to the one drawn before is skipped.
void glx_DrawLightBoost();
