// The briefing screen composed on work screen 4, its picture on screen 5 at
// double resolution.
#include <algorithm>
#include <cstring>

#include "Base/z_zone.h"
#include "game/mn_text.h"
#include "game/tz_briefing.h"
#include "game/tz_briefingmap.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/m_lebytes.h"
#include "resources/v_copyrect.h"
#include "resources/v_pages.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

// Screen 4 collects the windows, map strip and texts in 320-wide coordinates, while screen 5 holds
// just the picture, whose coordinates are twice as fine.
constexpr int32_t WORK = 4;
constexpr int32_t PICTURE = 5;
constexpr int32_t MAPCENTRE = 87;  // screen row of the scroll position
constexpr int32_t FRAMETILE = 8;

struct frameparts_t {
  int32_t top, bottom, left, right, topleft, topright, bottomleft, bottomright;
};

frameparts_t FrameParts() {
  return {W_GetNumForName("brdr_t"),  W_GetNumForName("brdr_b"),  W_GetNumForName("brdr_l"),
          W_GetNumForName("brdr_r"),  W_GetNumForName("brdr_tl"), W_GetNumForName("brdr_tr"),
          W_GetNumForName("brdr_bl"), W_GetNumForName("brdr_br")};
}

// Tiles every 8 from `from` while below `to`, the last one moved back to end at `to`.
template <class Draw>
void Tile(int32_t from, int32_t to, Draw draw) {
  // From 2 to 112 the tiles start at 2, 10 and so on up to 98, and the last, which would start at
  // 106, is pulled back to 104 so that it ends at 112.
  for (int32_t p = from; p < to; p += FRAMETILE) draw(std::min(p, to - FRAMETILE));
}

// Both far edges are inclusive, so w + 1 columns and h + 1 rows are darkened, which reaches the
// lines where DrawWindow puts its right and bottom borders. The loop limits clip the rectangle to
// the work screen.
void DarkenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  uint8_t* screen = ScreenBuffers[WORK];
  const int32_t width = V_GetScreenWidth(WORK), height = V_GetScreenHeight(WORK);
  // Each colormap is 256 bytes, one output index for each input index, so this points at table 16.
  const uint8_t* dark = Colormaps ? Colormaps + 16 * 256 : nullptr;
  if (!screen || !dark) return;
  for (int32_t row = std::max(y, 0); row <= std::min(y + h, height - 1); row++)
    for (int32_t column = std::max(x, 0); column <= std::min(x + w, width - 1); column++) {
      uint8_t& p = screen[row * width + column];
      p = dark[p];
    }
}

// Darkening comes first so that the border keeps its own colours, and the corners come last to
// cover the ends of the tiled edges.
void DrawWindow(const frameparts_t& parts, int32_t x, int32_t y, int32_t w, int32_t h) {
  DarkenRect(x, y, w, h);
  Tile(x, x + w, [&](int32_t p) {
    V_DrawPatchNum(p, y, WORK, parts.top, false);
    V_DrawPatchNum(p, y + h, WORK, parts.bottom, false);
  });
  Tile(y, y + h, [&](int32_t p) {
    V_DrawPatchNum(x, p, WORK, parts.left, false);
    V_DrawPatchNum(x + w, p, WORK, parts.right, false);
  });
  V_DrawPatchNum(x, y, WORK, parts.topleft, false);
  V_DrawPatchNum(x + w, y, WORK, parts.topright, false);
  V_DrawPatchNum(x, y + h, WORK, parts.bottomleft, false);
  V_DrawPatchNum(x + w, y + h, WORK, parts.bottomright, false);
}

// Copies the part of the map image around the scroll position into the left window, with that
// position on row 87. With the centre at image row 2000, screen rows 6 to 179 show image rows 1919
// to 2092.
void DrawMapStrip() {
  uint8_t* screen = ScreenBuffers[WORK];
  if (!screen) return;
  const int32_t width = V_GetScreenWidth(WORK);
  const int32_t centre = TZ_BriefingMapRow(briefingframe.position);
  for (int32_t row = 6; row <= 179; row++) {
    const int64_t imagerow = int64_t{row} + centre - MAPCENTRE;
    // Near either end of the map the strip runs past the image, and those screen rows keep the
    // plain darkened window.
    if (imagerow < 0 || imagerow >= BRIEFINGMAPROWS) continue;
    const uint8_t* source = briefingmap + imagerow * BRIEFINGMAPCOLUMNS;
    uint8_t* target = screen + row * width + 9;
    for (int32_t c = 0; c < BRIEFINGMAPCOLUMNS; c++)
      if (source[c]) target[c] = source[c];
  }
}

// The picture centred on the picture window at double resolution.
void DrawPicture() {
  if (briefingframe.image.empty() || !ScreenBuffers[PICTURE]) return;
  // Clearing first removes the previous picture and leaves 0 around the new one, which the masked
  // copy below skips.
  std::memset(ScreenBuffers[PICTURE], 0, V_ScreensByteSize(PICTURE));
  const int32_t lump = W_GetNumForName(briefingframe.image);
  const auto* data = static_cast<const uint8_t*>(W_CacheLumpNum(lump, ZONE_LEVEL));
  const TPatchRef picture(data, W_LumpLength(lump));
  int32_t width = 0, height = 0;
  if (V_PatchSize(picture, width, height)) {
    // The patch header keeps its signed top offset at byte 6. Adding it here works against the
    // offset applied in drawing, so the height is centred on row 84, twice row 42, the middle of a
    // window running from 2 to 82.
    const int32_t top = static_cast<int16_t>(GetLE16(data + 6));
    V_DrawPatch(448, 84 + top - height / 2, PICTURE, picture, false);
  }
  V_CopyRectMasked(0, 0, PICTURE, V_GetScreenWidth(PICTURE), V_GetScreenHeight(PICTURE), 0, 0, 0, true);
}

}  // namespace

// Draws back to front: background, windows, then their contents, since DrawWindow darkens whatever
// already lies beneath it.
void TZ_DrawBriefing() {
  V_DrawFullScreenPatchName("BACKIMG");
  const frameparts_t parts = FrameParts();
  DrawWindow(parts, 2, 2, 110, 178);
  DrawMapStrip();
  DrawWindow(parts, 136, 2, 170, 80);
  DrawWindow(parts, 136, 94, 170, 86);
  MN_DrawTextNarrow(140, 100, briefingframe.text, WORK);
  MN_DrawCenteredMenuText(189, "PRESS \"CRTL\" OR \"SPACE\" TO CONTINUE, \"ESC\" TO PLAY", WORK);
  V_CopyRect(0, 0, WORK, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
  // The picture goes straight to the frame at its finer resolution, so it must follow the copy of
  // the work screen, which would otherwise cover it.
  DrawPicture();
  V_PillarBoxPage();
}
