#include "OPENGL/gl_sectorloops.h"

// No level preparation yet: no sector has loops.
TGLSectorLoop* glx_SectorLoops = nullptr;
