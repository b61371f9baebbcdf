/*
 * Keeps a sorted list of the platform's display modes and picks the display size from it.
 * I_EnumDisplayModes must fill the list before a search can find anything; the searches return
 * indexes into it, or -1. I_SelectDisplaySize writes DisplayWidth and DisplayHeight: the desktop
 * size for mode 0, a framed window that fits the desktop for mode 2, and the mode nearest the
 * frame for other values.
 */
#include "Base/i_displaymodes.h"

#include <algorithm>
#include <cmath>

#include "Base/i_system.h"
#include "Base/i_video.h"
#include "Base/platform/i_videoout.h"

namespace {

std::vector<displaymode_t> modes;

constexpr int32_t MAXMODEWIDTH = 4096;
constexpr int32_t MAXMODEHEIGHT = 3072;
// Larger than the distance of a listed mode from an ordinary frame size, so the first mode
// compared becomes the best so far.
constexpr double NOBESTYET = 1e12;
// Larger modes lose against smaller ones at the same distance.
constexpr double LARGERPENALTY = 50;

bool Listed(int32_t width, int32_t height) {
  return std::any_of(modes.begin(), modes.end(),
                     [&](const displaymode_t& m) { return m.width == width && m.height == height; });
}

// One pass over the platform's modes keeping those that `keep` accepts.
template <class F>
void CollectModes(F&& keep) {
  const TVideoBackend& video = I_VideoBackend();
  int32_t width, height, bits;
  for (int32_t index = 0; video.displaymode(index, width, height, bits); index++) {
    if (width > MAXMODEWIDTH || height > MAXMODEHEIGHT || !keep(width, height, bits)) continue;
    // The platform may report one size several times; the first accepted entry stays, with its
    // colour depth.
    if (!Listed(width, height)) modes.push_back({width, height, bits});
  }
}

// Straight-line distance between the two sizes, plus a penalty for each side that exceeds the
// frame. For a 1280x720 frame, 1280x800 scores 80 + 50 = 130 and 1280x640 scores 80, so the
// smaller mode wins.
double Distance(const displaymode_t& mode, int32_t width, int32_t height) {
  const double dx = mode.width - width;
  const double dy = mode.height - height;
  double distance = std::sqrt(dx * dx + dy * dy);
  if (mode.width > width) distance += LARGERPENALTY;
  if (mode.height > height) distance += LARGERPENALTY;
  return distance;
}

int32_t NearestToFrame() {
  int32_t best = -1;
  double bestdistance = NOBESTYET;
  for (size_t i = 0; i < modes.size(); i++) {
    const double distance = Distance(modes[i], ScreenWidth, ScreenHeight);
    // The strict comparison keeps the earlier mode on a tie, which in the sorted list is the
    // narrower one, or the lower one at equal width.
    if (distance < bestdistance) {
      bestdistance = distance;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void CurrentDesktop(int32_t& width, int32_t& height) { I_VideoBackend().desktopsize(width, height); }

// A framed window's inside: the mode nearest the frame when the window fits
// on the desktop with its frame, else the largest mode that does, else the
// desktop less the frame.
void SelectWindowSize(int32_t nearest) {
  int32_t desktopwidth = 0, desktopheight = 0, framewidth = 0, frameheight = 0;
  CurrentDesktop(desktopwidth, desktopheight);
  I_VideoBackend().bordersize(framewidth, frameheight);
  // Room left for the client area: a 1920x1080 desktop with a 16x39 frame leaves 1904x1041, so a
  // 1920x1080 mode does not fit.
  const int32_t roomwidth = desktopwidth - framewidth, roomheight = desktopheight - frameheight;
  const auto fits = [&](const displaymode_t& m) { return m.width <= roomwidth && m.height <= roomheight; };
  const auto area = [](const displaymode_t& m) { return int64_t{m.width} * m.height; };
  int32_t chosen = -1;
  // The index is checked before it is used, since nearest is -1 when the list is empty.
  if (nearest >= 0 && fits(modes[nearest])) chosen = nearest;
  else
    for (size_t i = 0; i < modes.size(); i++)
      if (fits(modes[i]) && (chosen < 0 || area(modes[i]) > area(modes[chosen]))) chosen = static_cast<int32_t>(i);
  if (chosen >= 0) {
    DisplayWidth = modes[chosen].width;
    DisplayHeight = modes[chosen].height;
  } else {
    // The lower limit of 320x200 holds even when the desktop size is unknown and the room comes
    // out as zero or negative.
    DisplayWidth = std::max(roomwidth, 320);
    DisplayHeight = std::max(roomheight, 200);
  }
}

}  // namespace

// A reference to the live list: enumerating or clearing changes it, so indexes and iterators taken
// earlier do not carry over.
const std::vector<displaymode_t>& I_DisplayModes() { return modes; }

void I_EnumDisplayModes() {
  I_ClearDisplayModes();
  // First choice is 32-bit modes from 320x200 up. Lower depths, from 16 bits and 640x400 up, are
  // considered when this pass finds none.
  CollectModes([](int32_t w, int32_t h, int32_t bits) { return w >= 320 && h >= 200 && bits == 32; });
  if (modes.empty())
    CollectModes([](int32_t w, int32_t h, int32_t bits) { return w >= 640 && h >= 400 && bits >= 16; });
  // Two built-in sizes stand in when both passes find nothing, so the list is not empty after
  // enumeration.
  if (modes.empty()) modes = {{320, 200, 32}, {640, 400, 32}};
  std::stable_sort(modes.begin(), modes.end(), [](const displaymode_t& a, const displaymode_t& b) {
    // Height is scaled to a fraction far below 1, so it decides only between equal widths:
    // 1024x768 gives 1024.000768, which sorts before 1024.0008 for 1024x800.
    return a.width + a.height / 1000000.0 < b.width + b.height / 1000000.0;
  });
}

void I_ClearDisplayModes() { modes.clear(); }

int32_t I_FindDisplayMode(int32_t width, int32_t height) {
  for (size_t i = 0; i < modes.size(); i++)
    if (modes[i].width == width && modes[i].height == height) return static_cast<int32_t>(i);
  return -1;
}

int32_t I_NearestDisplayMode(int32_t width, int32_t height) {
  const int32_t exact = I_FindDisplayMode(width, height);
  return exact >= 0 ? exact : NearestToFrame();
}

void I_SelectDisplaySize(int32_t windowmode) {
  if (windowmode == 0) {
    DisplayWidth = I_DesktopWidth();
    DisplayHeight = I_DesktopHeight();
    // Before the program start recorded it (tests), ask the desktop.
    if (DisplayWidth <= 0 || DisplayHeight <= 0) CurrentDesktop(DisplayWidth, DisplayHeight);
    return;
  }
  const int32_t index = I_NearestDisplayMode(ScreenWidth, ScreenHeight);
  if (windowmode == 2) {
    SelectWindowSize(index);
    return;
  }
  // With no list there is no mode to take, so the desktop's own size is used.
  if (index < 0) {
    CurrentDesktop(DisplayWidth, DisplayHeight);
    return;
  }
  DisplayWidth = modes[index].width;
  DisplayHeight = modes[index].height;
}

void I_GetWindowBorderSize(int32_t& width, int32_t& height) { I_VideoBackend().bordersize(width, height); }

void I_GetWindowClientOffset(int32_t& x, int32_t& y) { I_VideoBackend().clientposition(x, y); }

void I_GetWindowPosition(int32_t& x, int32_t& y) { I_VideoBackend().windowposition(x, y); }
