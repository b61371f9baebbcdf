// The range z-buffer: for one frame, the row ranges of the wall columns drawn
// in each view column and the column ranges of the plane spans drawn in each
// view row, each with its depth (larger is nearer), instead of a depth per
// pixel. Filled only in frames with usezbuffer set.
#pragma once

#include <cstdint>

struct seg_t;

struct zrange_t {
  int32_t start;  // first row of a column range, first column of a row range
  int32_t stop;   // inclusive
  uint32_t depth;  // 0: never nearest
  const seg_t* owner;  // the wall's seg; nil for a span
};

// Grows by 4 records and never shrinks before shut-down.
struct zrangelist_t {
  zrange_t* data;
  int32_t count;
  int32_t capacity;
};

constexpr int32_t ZBUFFERCOLUMNS = 4097;
constexpr int32_t ZBUFFERROWS = 3073;

extern zrangelist_t zbuffercolumns[ZBUFFERCOLUMNS];
extern zrangelist_t zbufferrows[ZBUFFERROWS];
// What a lookup finds where nothing covers the pixel.
extern const zrange_t nullzrange;

// The record after the list's last one; its fields are the caller's to fill.
// Growing moves the list: a pointer into it lasts until its next append.
zrange_t* R_ZBufferNewRange(zrangelist_t* list);
// span_x1..span_x2 on row span_y of a flat plane span_planeheight from the eye.
void R_AddZBufferSpan();
// The same for a sloped plane: rows near the centre count as 4 away.
void R_AddZBufferSlopeSpan();
// col_yl..col_yh of column col_x, owned by seg_curline, scale from col_iscale.
void R_AddZBufferColumn();
// The nearest surface at view pixel (x, y): wall columns first, then spans.
const zrange_t* R_ZBufferLookup(int32_t x, int32_t y);
// The nearest wall column range of column x covering row y.
const zrange_t* R_ZBufferColumnLookup(int32_t x, int32_t y);

void R_InitZBuffer();
void R_ShutDownZBuffer();
// Empties the lists of the view's columns and rows; their storage stays.
void R_ClearZBuffer();

