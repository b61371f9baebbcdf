// What the automap's units share: the window onto the level, its scales and
// the frame area, all in automap units (a map coordinate divided by 16).
#pragma once

#include <cstdint>

#include "Base/d_types.h"

struct player_t;
struct seg_t;

constexpr int32_t AM_NUMMARKS = 10;

struct ammark_t {
  fixed_t x = -1;  // -1: empty
  fixed_t y = 0;
};

// The window onto the level: bottom left corner and size.
struct amwindow_t {
  fixed_t x = 0, y = 0, w = 0, h = 0;
};

struct amstate_t {
  // The frame area in pixels.
  int32_t frameleft = 0, frametop = 0, framewidth = 0, frameheight = 0;
  amwindow_t window;
  fixed_t windowx2 = 0, windowy2 = 0;  // right and top edges
  // The big view's saved scale and window.
  fixed_t oldscale = 0;
  amwindow_t oldwindow;
  fixed_t scale = 0;    // map to frame
  fixed_t inverse = 0;  // frame to map
  fixed_t minscale = 0, maxscale = 0;
  fixed_t zoomscale = 65536, zoominverse = 65536;  // per-tic multipliers
  fixed_t panx = 0, pany = 0;
  fixed_t minx = 0, miny = 0, maxx = 0, maxy = 0;
  fixed_t levelw = 0, levelh = 0;
  ammark_t marks[AM_NUMMARKS];
  int32_t nextmark = 0;
  bool follow = true;
  bool bigview = false;
  bool stopped = true;
  player_t* player = nullptr;
  fixed_t lastfollowx = 0x7FFFFFFF, lastfollowy = 0;
  int32_t lastepisode = -1, lastmap = -1, lastwidth = -1, lastheight = -1;
  int32_t marklumps[AM_NUMMARKS] = {};
};

extern amstate_t amstate;

// A map coordinate in automap units: divided by 16 toward zero.
constexpr fixed_t AM_MapUnits(fixed_t v) { return v / 16; }
// A length in automap units as pixels: (scale x v) >> 32.
int32_t AM_ToFrame(fixed_t v);
// A pixel count as automap units.
fixed_t AM_FrameToMap(int32_t pixels);
// Frame column and row of an automap point.
int32_t AM_MapToScreenX(fixed_t x);
int32_t AM_MapToScreenY(fixed_t y);
// The window's size from the frame's, its corner kept.
void AM_SizeWindowToFrame();
// Puts the window's centre at (cx, cy).
void AM_CentreWindow(fixed_t cx, fixed_t cy);
// Both, the centre on the automap player when it has a map object.
void AM_CentreWindowOnPlayer();
// Rotates (x, y) about (cx, cy) by the angle, with the 65,536-step tables.
void AM_RotatePoint(fixed_t& x, fixed_t& y, fixed_t cx, fixed_t cy, angle_t angle);
// The automap player's position in automap units; false without a map object.
bool AM_PlayerCentre(fixed_t& x, fixed_t& y);
// The angle points turn by while rotating: a quarter turn minus the player's.
angle_t AM_MapRotation();

// Tests only: the state as at start-up, mode 0, cheat level 0.
void AM_ResetState();

// A point as drawn: turned about the automap player while rotating.
void AM_TurnPoint(fixed_t& x, fixed_t& y);
// The frame position of a set mark, false when it is empty or too near the
// frame area's edges for its picture.
bool AM_MarkOnFrame(int32_t mark, int32_t& x, int32_t& y);
// Whether the floors show a subsector of these segs: at cheat level 0 when
// a seen line of it is not kept off the map, above it unless one is. Segs
// without a line (minisegs) say nothing.
bool AM_SubsectorShown(const seg_t* segs, int32_t count);
// A flat's side from its lump length (64 for any length not listed).
int32_t AM_FlatSize(int32_t length);
