// The item list of the OpenGL automap: the automap's drawing calls become
// items in window coordinates, drawn in one pass over the frame.
#pragma once

#include <cstdint>
#include <vector>

struct sector_t;

enum : int32_t { GLAM_RECT = 0, GLAM_LINE = 1, GLAM_TRIANGLE = 2, GLAM_PICTURE = 3 };

struct GLAutomapItem {
  int32_t kind;
  int32_t x1, y1;
  int32_t x2, y2;
  int32_t x3, y3;
  float s1, t1, s2, t2, s3, t3;
  int32_t picture;  // flat lump (triangles) or picture lump
  uint8_t rotated;
  float angle;  // degrees
  float origins, origint;
  float red, green, blue;
};

struct TGLAutomapList {
  // Grown by GLAM_GROWTH items at a time and kept between frames; only the
  // first count items are live.
  std::vector<GLAutomapItem> items;
  int32_t count = 0;
  // Marks the vertices the textured automap filled this frame; only grows.
  uint32_t vertexstamp = 0;

  int32_t capacity() const { return static_cast<int32_t>(items.size()); }
};
constexpr int32_t GLAM_GROWTH = 64;
extern TGLAutomapList glx_AutomapList;

// Empties the list, keeping its memory.
void glx_AutomapListInit();
void glx_AutomapListFree();

// Colours are 0xRRGGBB.
void glx_AutomapAddRect(int32_t x2, int32_t y2, uint32_t colour);
void glx_AutomapAddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void glx_AutomapAddPatch(int32_t x, int32_t y, int32_t picture);

// A window point and its texture source, (x, -y) of the map point in 16.16.
struct TGLAutomapCorner {
  int32_t x, y;
  int32_t sx, sy;
};
// One flat repeat per `size` map units; the sector's floor rotation turns it.
void glx_AutomapAddTriangle(const TGLAutomapCorner (&corners)[3], int32_t flat, int32_t size, uint32_t colour,
                            const sector_t& sector);

// Draws the items in the order added and empties the list; needs the context
// and a top-left 2D projection over the window.
void glx_DrawAutomap();
