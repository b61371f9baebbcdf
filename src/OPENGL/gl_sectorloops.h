// The flat polygons of each sector, made when a level is prepared.
#pragma once

#include <cstdint>

struct TGLFlatLoop {
  int32_t mode;         // the primitive: a triangle fan
  int32_t vertexcount;
  int32_t firstvertex;  // index into the flat vertex arrays
};

// One record per sector of the level; nil while no level is prepared.
struct TGLSectorLoop {
  int32_t loopcount;
  TGLFlatLoop* loops;
  int32_t displaylist;  // the flat's display list; 0 or -1: none
  int32_t flatword;
};
extern TGLSectorLoop* glx_SectorLoops;
