// The flat polygons of each sector, made when a level is prepared: convex
// polygons drawn as triangle fans from two shared client arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "Base/d_types.h"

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

struct TGLFlatVertex {
  float x, y, z;  // GL units
};
struct TGLFlatTexCoord {
  float u, v;  // one repeat per 64 map units
};
extern TGLFlatVertex* glx_FlatVertexes;
extern TGLFlatTexCoord* glx_FlatTexCoords;
extern int32_t glx_FlatVertexCount;
extern int32_t glx_FlatVertexCapacity;

// Per-frame marks of the walls, flats and the walk: one byte per sector,
// one per seg.
extern uint8_t* sectorrendered;
extern uint8_t* csectorrenderedflatex;
extern uint8_t* fsectorrenderedflatex;
extern uint8_t* sectorrenderedflatex2;
extern uint8_t* segrendered;

// A partition line of the carver: a point and a direction, 16.16.
struct TGLDivline {
  fixed_t x, y, dx, dy;
};
// A carver point, 16.16.
struct TGLCarvePoint {
  fixed_t x, y;
};

// The loops, marks and line facts of the loaded level, from its GL nodes
// (every subsector a closed polygon) or by carving the standard nodes.
void glx_PreprocessSectors();
// Room for n more items in both flat arrays.
void glx_GrowFlatVertexArrays(int32_t n);
// Both texture flags of a sector from its lines.
void glx_MarkSectorTextures(int32_t sector);

bool glx_PointOnDivlineSide(const TGLCarvePoint& point, const TGLDivline& line);
TGLCarvePoint glx_DivlineIntersection(const TGLCarvePoint& s, const TGLCarvePoint& e, const TGLDivline& line);
// Clips the convex polygon by every clipper in order, keeping the left
// side of each, then drops points equal to the one before.
void glx_FlatEdgeClipper(std::vector<TGLCarvePoint>& points, const TGLDivline* clippers, int32_t count);
