// Dynamic light definitions: the lights LIGHTDEF (and, on request, GLDEFS)
// texts define, the states they are attached to, and each light's current
// colour, size and offset. Read once at renderer start-up, kept until the
// renderer shuts down; an entry's index is its identity.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "render_soft/core/r_lightdefparse.h"

constexpr size_t LIGHTDEF_NAMESIZE = 32;

enum : uint8_t { LIGHT_POINT, LIGHT_FLICKER, LIGHT_PULSE };

// What a light looks like at the moment: colours on 0..1, size and offset
// (x, height, y) in the units the parse kept (map units in mox, OpenGL
// units in moxgl).
struct lightvalues_t {
  float color[3];
  float size;
  float offset[3];
};

struct lightdef_t {
  std::string name;  // upper-cased
  uint8_t kind;
  float color1[3];
  float color2[3];
  int32_t colorinterval;  // 16.16 tics; 0 none
  int32_t colorchance;    // 0..255
  float size1;
  float size2;
  int32_t interval;
  int32_t chance;
  float offset1[3];
  float offset2[3];
  bool randomoffset;
  int32_t lastupdate;  // -1 before the first animation
  int32_t phase;       // 16 bits drawn when defined
  lightvalues_t current;
  uint8_t drawn;
};

extern std::vector<lightdef_t> lightdefs;
// The renderer's own cursor: light phases and random light values never
// move a simulation cursor.
extern int32_t lightrandomcursor;

// Empties the table and reads every light text.
void R_InitDynamicLights();
// The lumps "LIGHTDEF", then (gldefs_as_lightdef) "GLDEFS", then the archive
// files "LIGHTDEF", "LIGHTDEF.txt" and (gldefs_as_lightdef) "GLDEFS",
// "GLDEFS.txt"; lengths divided by the divisor.
void SC_ParseDynamicLightLumps(float divisor = LIGHTDEF_MAPUNITS);
// One text through the include preprocessor and the parser.
void SC_DoParseDynamicLight(std::string_view text, float divisor = LIGHTDEF_MAPUNITS);
// Frees the table and every state's light list.
void R_FreeLightDefinitions();

// A copy with the name upper-cased (and cut); its index.
int32_t R_AddLightDefinition(const lightdef_t& def);
// The newest definition of that name (any case), or -1.
int32_t R_FindLightDefinition(std::string_view name);
// A zeroed record of the kind, its phase drawn from the light cursor.
lightdef_t R_NewLightDefinition(uint8_t kind);
// The definition's values at the current level time; clears its drawn flag.
const lightvalues_t* R_AnimateLightDefinition(int32_t index);
