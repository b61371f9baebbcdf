// The wall records of the OpenGL frame: each seg the walk finds visible
// becomes sky walls, upper, middle and lower pieces, 3D-floor sides and
// fills, in GL units (128 map units, x mirrored).
#pragma once

#include <cstdint>
#include <vector>

struct GLTexture;
struct line_t;
struct sector_t;
struct seg_t;
struct side_t;

// A seg's ends in GL units, made once per level.
struct GLSeg {
  float x1, x2, z1, z2;
  sector_t* frontsector;
  sector_t* backsector;  // nil for one-sided lines
};
// One per seg of the level (level memory); nil before the first level.
extern GLSeg* glx_GLSegs;

enum : uint8_t {
  GLWK_UPPER = 1,
  GLWK_MIDDLE = 2,      // one-sided middle
  GLWK_SIDE3D = 3,      // side of a 3D floor
  GLWK_MIDDLE2S = 4,    // two-sided middle
  GLWK_LOWER = 5,
  GLWK_UPPERFILL = 6,   // missing upper texture: the back ceiling flat
  GLWK_LOWERFILL = 7,   // missing lower texture: the back floor flat
  GLWK_SKY = 8,
  GLWK_SKYFLIPPED = 9,  // mirrored; no wall takes it yet
};

struct GLWall {
  GLSeg* seg;
  float ytop, ybottom;
  float split_height;  // below it lower_light applies (3D floors)
  float ul, ur;        // texture s at the start and end vertex
  float vt, vb;        // texture t at the upper and lower edge
  float light;
  float lower_light;
  uint8_t has_split;
  float alpha;
  float sky_v, sky_u;  // texture-matrix translation of sky walls
  GLTexture* texture;
  uint8_t kind;
  uint8_t blended;  // drawn in the second pass
};

// The frame's walls; glx_WallCount of them are in use.
extern std::vector<GLWall> glx_Walls;

// A seg the walk found visible becomes the frame's wall pieces; a seg met
// again in the same frame adds nothing. Marks its line as seen (automap).
void glx_AddWall(seg_t* seg);
// The side of the 3D floor of sector s (control sector c).
void glx_AddSide3D(GLWall wall, const sector_t& s, const sector_t& c, const seg_t& seg);
// Appends a copy of the record and counts it into the draw runs.
void glx_AppendWall(GLWall& wall);

// The quads of the frame's sky walls in list order, untextured: the stencil
// sky marks where the dome shows through them.
void glx_DrawSkyWallQuads();

// Brightness of a light level with the frame's extra light and the line's
// contrast: +16 for a line of no x extent, -16 of no y extent, with
// r_fakecontrast on.
float glx_WallLight(int32_t lightlevel, const line_t& line);
// The texture s and t of a record of the kind whose texture is set and whose
// heights are set; h in map units, lowerspan (fc - ff of the front sector,
// 16.16) for the lower kind's pegged rule.
void glx_WallTexCoords(GLWall& wall, const seg_t& seg, int32_t kind, float h, int32_t lowerspan);
