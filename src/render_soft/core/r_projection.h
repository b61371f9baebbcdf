// The projection of the view window: its horizontal and vertical scales, the
// field of view, and the tables between screen columns and view angles.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Base/d_types.h"

// Fine angles of the half turn in front of the viewer.
constexpr int32_t VIEWANGLECOUNT = 4096;

// The fake-look zoom times the widescreen stretch (starts at 1.0).
extern double projectionfactor;
// Horizontal scale of walls and sprites: centerx / projectionfactor (16.16).
extern fixed_t projection;
// Vertical scale that keeps the pixel aspect of a 320x200 screen (16.16).
extern fixed_t projectiony;
// Vertical scale of walls: projectiony over the fake-look zoom, whose rows the
// stretch after the scene widens again; the widescreen stretch, horizontal
// only, leaves it (16.16).
extern fixed_t wallprojection;
// The field of view in fine angles (8192 a turn).
extern int32_t fovangle;

// Screen column of each fine angle of the half turn, 0..viewwidth.
extern std::array<int32_t, VIEWANGLECOUNT> angletocolumn;
// View angle of each column 0..viewwidth relative to the view direction, and
// the same a half turn on for the sky.
extern std::vector<angle_t> columnangle;
extern std::vector<angle_t> columnskyangle;
extern angle_t edgeangle;

// projectionfactor from the fake-look zoom and the widescreen stretch, then
// projection, projectiony and wallprojection from the window centre and the
// frame size.
void R_SetProjection(double zoom, double widescreen);
// The field of view from projectionfactor; the angle tables only when the
// focal length differs from the one they were built for.
void R_BuildViewAngleTables();
// Tests only: the tables are built again at the next call.
void R_ResetViewAngleTables();
