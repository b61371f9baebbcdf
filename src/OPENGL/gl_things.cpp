#include "OPENGL/gl_things.h"

void R_AddSectorSprites(sector_t*) {}
void R_AddNearbyThings() {}
