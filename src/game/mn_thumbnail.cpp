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

// A view width of 0 means no view size was set yet: the whole frame.
struct TWindow {
  int32_t left, top, width, height;
};

TWindow ViewWindow() {
  if (viewwidth <= 0) return {0, 0, ScreenWidth, ScreenHeight};
  return {viewwindowx, viewwindowy, viewwidth, viewheight};
}

}  // namespace

int32_t MN_ThumbnailSourceRow(int32_t r) {
  const TWindow w = ViewWindow();
  return std::clamp(r * w.height / THUMBNAILHEIGHT + w.top, 0, ScreenHeight - 1);
}

int32_t MN_ThumbnailSourceColumn(int32_t c) {
  const TWindow w = ViewWindow();
  return std::clamp(c * w.width / THUMBNAILWIDTH + w.left, 0, ScreenWidth - 1);
}

void MN_TakeScreenThumbnail() {
  I_ConvertScreen();
  std::vector<uint32_t> frame(static_cast<size_t>(ScreenWidth) * ScreenHeight);
  I_ReadScreen32(frame.data());
  for (int32_t r = 0; r < THUMBNAILHEIGHT; r++) {
    const size_t row = static_cast<size_t>(MN_ThumbnailSourceRow(r)) * ScreenWidth;
    for (int32_t c = 0; c < THUMBNAILWIDTH; c++) {
      const uint32_t colour = frame[row + MN_ThumbnailSourceColumn(c)];
      // Index 0 is transparent where the thumbnail is drawn.
      menuthumbnail[r * THUMBNAILWIDTH + c] = static_cast<uint8_t>(V_NearestColorIndex(Palette32, colour, 1, 255));
    }
  }
  menuthumbnailrequest = false;
}

bool MN_TakeRequestedThumbnail() {
  if (!menuthumbnailrequest) return false;
  MN_TakeScreenThumbnail();
  return true;
}
