/*
 * Shrinks the finished frame to a small picture of palette indices. MN_TakeRequestedThumbnail
 * polls the request flag, and MN_TakeScreenThumbnail then reads the whole frame through the
 * current frame source and takes one pixel per thumbnail cell, at the place the row and column
 * functions give. The source must be set before the first request if it isn't the software frame.
 */
#include "game/mn_thumbnail.h"

#include <algorithm>
#include <vector>

#include "Base/i_video.h"
#include "Base/v_palettes.h"
#include "game/m_menu.h"
#include "render_soft/core/r_view.h"
#include "resources/v_nearestcolor.h"

thumbnail_t menuthumbnail{};

namespace {

int32_t SoftwareWidth() { return ScreenWidth; }
int32_t SoftwareHeight() { return ScreenHeight; }
void ReadSoftwareFrame(uint32_t* pixels) {
  I_ConvertScreen();
  I_ReadScreen32(pixels);
}

// A view width of 0 means no view size was set yet: the whole frame.
struct TWindow {
  int32_t left, top, width, height;
};

TWindow ViewWindow() {
  if (viewwidth <= 0) return {0, 0, MN_ThumbnailFrameSource.width(), MN_ThumbnailFrameSource.height()};
  return {viewwindowx, viewwindowy, viewwidth, viewheight};
}

}  // namespace

const TThumbnailFrameSource MN_SoftwareThumbnailFrame = {SoftwareWidth, SoftwareHeight, false, ReadSoftwareFrame};
TThumbnailFrameSource MN_ThumbnailFrameSource = MN_SoftwareThumbnailFrame;

// With a view of 200 rows at the top of a 200-row frame, r 71 gives 71 * 200 / 72 = 197, or row 2
// when the frame runs bottom-up. The inner max keeps clamp's upper bound from falling below 0.
int32_t MN_ThumbnailSourceRow(int32_t r) {
  const TWindow w = ViewWindow();
  const int32_t height = MN_ThumbnailFrameSource.height();
  // A view taller than the frame still reads inside it.
  const int32_t row = std::clamp(r * w.height / THUMBNAILHEIGHT + w.top, 0, std::max(height - 1, 0));
  return MN_ThumbnailFrameSource.bottomup ? height - 1 - row : row;
}

int32_t MN_ThumbnailSourceColumn(int32_t c) {
  const TWindow w = ViewWindow();
  return std::clamp(c * w.width / THUMBNAILWIDTH + w.left, 0, std::max(MN_ThumbnailFrameSource.width() - 1, 0));
}

void MN_TakeScreenThumbnail() {
  const int32_t width = MN_ThumbnailFrameSource.width(), height = MN_ThumbnailFrameSource.height();
  // Cleared before the size check, so an empty frame drops the request instead of leaving it
  // pending.
  menuthumbnailrequest = false;
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> frame(static_cast<size_t>(width) * height);
  MN_ThumbnailFrameSource.read(frame.data());
  for (int32_t r = 0; r < THUMBNAILHEIGHT; r++) {
    const size_t row = static_cast<size_t>(MN_ThumbnailSourceRow(r)) * width;
    for (int32_t c = 0; c < THUMBNAILWIDTH; c++) {
      const uint32_t colour = frame[row + MN_ThumbnailSourceColumn(c)];
      // Index 0 is transparent where the thumbnail is drawn.
      menuthumbnail[r * THUMBNAILWIDTH + c] = static_cast<uint8_t>(V_NearestColorIndex(Palette32, colour, 1, 255));
    }
  }
}

bool MN_TakeRequestedThumbnail() {
  if (!menuthumbnailrequest) return false;
  // True means the request was used up, even if the frame was empty and menuthumbnail kept its old
  // picture.
  MN_TakeScreenThumbnail();
  return true;
}
