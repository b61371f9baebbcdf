// Where both programs put the top and bottom of a wall straight ahead, in a
// full-window view: the vertical scale keeps the pixels of a 320 x 200
// screen (0.8 x the view height per unit of tangent) whatever the widescreen
// factor does to the horizontal one. The rows are the edges between pixel
// rows, counted from the top.
#pragma once

struct TWallRows {
  double top, bottom;
};

inline TWallRows ExpectedWallRows(int width, int height, double distance, double floor, double ceiling, double eye) {
  const double focal = height * 320.0 / 200.0 / width * (width / 2);
  const double centre = height / 2;
  return {centre - (ceiling - eye) * focal / distance, centre - (floor - eye) * focal / distance};
}

// The three window shapes the programs are compared at, 4:3, 16:10, 16:9.
struct TWindowShape {
  int width, height;
};
inline constexpr TWindowShape WINDOWSHAPES[] = {{320, 240}, {320, 200}, {320, 180}};
