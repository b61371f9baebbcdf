/*
 * Fills and frees the light table; parsing frees the old definitions first, so a repeated call
 * starts afresh.
 */
#include "OPENGL/gl_dynlights.h"

#include <vector>

#include "Base/c_print.h"
#include "OPENGL/gl_lightinstances.h"
#include "render_soft/core/r_lightdefparse.h"
#include "render_soft/core/r_lightdefs.h"

void SC_ParceDynamicLights() {
  R_FreeLightDefinitions();
  ConsolePrint("SC_ParceDynamicLights: Parsing LIGHTDEF lumps.\r\n");
  SC_ParseDynamicLightLumps(LIGHTDEF_GLUNITS);
}

void GL_DynamicLightsDone() {
  R_FreeLightDefinitions();
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<GLLightInstance>().swap(gl_lightinstances);
  gl_lightinstancecount = 0;
}
