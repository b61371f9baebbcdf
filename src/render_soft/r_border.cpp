/*
 * Builds the frame round a reduced 3D view and fills or copies pixel runs. R_BuildViewBorder
 * composes the picture at virtual size on screen 4, copies it to screen 1 and then clears the view
 * window and status bar there to colour 0. R_DrawViewBorderIfSmaller and R_CopyBackgroundRow later
 * bring screen 1 onto the frame, so the build has to come first. The fills clip to the screen and
 * follow the video mode.
 */
#include "render_soft/r_border.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Base/i_video.h"
#include "Base/m_mem.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_renderhooks.h"
#include "render_soft/core/r_view.h"
#include "resources/v_copyrect.h"
#include "resources/v_patch.h"
#include "resources/v_screenfx.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

bool borderneedsrebuild = false;

namespace {

constexpr int32_t BACKGROUNDHEIGHT = 161;
constexpr int32_t FLATSIZE = 64;

enum BorderPicture { TOP, BOTTOM, LEFT, RIGHT, TOPLEFT, TOPRIGHT, BOTTOMLEFT, BOTTOMRIGHT };
// In the order of BorderPicture, whose values index this list and borderlumps.
constexpr std::array<const char*, 8> bordernames = {"brdr_t",  "brdr_b",  "brdr_l",  "brdr_r",
                                                    "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
// Valid once borderlooked is set; a negative entry is a picture that was not found, and
// DrawBorderPicture skips it.
std::array<int32_t, 8> borderlumps;
bool borderlooked = false;

std::array<uint8_t, VIRTUALWIDTH * BACKGROUNDHEIGHT> background;

void DrawBorderPicture(BorderPicture picture, int32_t x, int32_t y) {
  const int32_t lump = borderlumps[picture];
  if (lump < 0) return;
  V_DrawPatch(x, y, 4, TPatchRef(W_CacheLumpNum(lump, ZONE_CACHE), W_LumpLength(lump)), false);
}

// The flat tiled into the background, then onto the top of screen 4.
void TileBackground() {
  const int32_t lump = W_CheckNumForName(menubackgroundflat);
  // A flat that is absent or shorter than 64 x 64 bytes leaves the background in colour 0.
  background.fill(0);
  if (lump >= 0 && W_LumpLength(lump) >= FLATSIZE * FLATSIZE) {
    auto* flat = static_cast<const uint8_t*>(W_CacheLumpNum(lump, ZONE_STATIC));
    for (int32_t y = 0; y < BACKGROUNDHEIGHT; y++)
      for (int32_t x = 0; x < VIRTUALWIDTH; x++)
        background[y * VIRTUALWIDTH + x] = flat[(y % FLATSIZE) * FLATSIZE + x % FLATSIZE];
    // The tag is lowered only after the last read of the flat.
    Z_ChangeTag(const_cast<uint8_t*>(flat), ZONE_CACHE);
  }
  uint8_t* work = ScreenBuffers[4];
  // Clears the whole screen first, because the background covers just the top 161 rows.
  std::memset(work, 0, VIRTUALWIDTH * VIRTUALHEIGHT);
  std::memcpy(work, background.data(), background.size());
}

// A run of pictures 8 apart along one edge, the last one flush with its end.
void DrawEdge(BorderPicture picture, int32_t x, int32_t y, int32_t length, bool across) {
  // For length 100 this draws 13 pictures at 0 to 96, and the call after the loop adds one at 94,
  // overlapping the last.
  for (int32_t k = 0; 8 * k < length - 2; k++)
    DrawBorderPicture(picture, across ? x + 8 * k : x, across ? y : y + 8 * k);
  DrawBorderPicture(picture, across ? x + length - 6 : x, across ? y : y + length - 6);
}

}  // namespace

void R_FillViewWindow(int32_t screen, int32_t colour) {
  if (screen < 0 || screen >= NUMSCREENS) return;
  const int32_t width = V_GetScreenWidth(screen), height = V_GetScreenHeight(screen);
  // Without a view size yet, the whole screen counts as the window.
  const bool whole = viewwidth <= 0 || viewheight <= 0;
  const int32_t x0 = whole ? 0 : std::clamp(viewwindowx, 0, width);
  const int32_t y0 = whole ? 0 : std::clamp(viewwindowy, 0, height);
  // x0 as the lower bound keeps the run from going negative: a window at -10, 100 wide, fills
  // columns 0 to 89.
  const int32_t x1 = whole ? width : std::clamp(viewwindowx + viewwidth, x0, width);
  const int32_t y1 = whole ? height : std::clamp(viewwindowy + viewheight, y0, height);
  for (int32_t y = y0; y < y1; y++) R_FillScreenRun(screen, y * width + x0, x1 - x0, colour);
}

void R_RestoreBorderRows(int32_t colour) { R_FillViewWindow(0, colour); }

void R_FillScreenRun(int32_t screen, int32_t offset, int32_t count, int32_t colour) {
  if (screen < 0 || screen >= NUMSCREENS) return;
  const int64_t size = int64_t{V_GetScreenWidth(screen)} * V_GetScreenHeight(screen);
  const int64_t start = std::clamp<int64_t>(offset, 0, size);
  // Summed in 64 bits so that offset + count cannot overflow. Offset -5 with count 20 fills pixels
  // 0 to 14, and a negative count fills nothing.
  const int64_t end = std::clamp<int64_t>(int64_t{offset} + std::max(count, 0), start, size);
  const auto index = static_cast<uint8_t>(colour);
  // Only screen 0 has a 32-bit form; the other screens hold palette indices in either mode.
  if (screen == 0 && VideoMode == 1) {
    if (ScreenBuffer32) MemFill32(ScreenBuffer32 + start, Palette32[index], end - start);
    return;
  }
  if (ScreenBuffers[screen]) MemFill(ScreenBuffers[screen] + start, index, end - start);
}

void R_CopyBackgroundRow(int32_t offset, int32_t count) {
  if (!ScreenBuffers[0] || !ScreenBuffers[1]) return;
  const int64_t size = int64_t{ScreenWidth} * ScreenHeight;
  const int64_t start = std::clamp<int64_t>(offset, 0, size);
  const int64_t end = std::clamp<int64_t>(int64_t{offset} + std::max(count, 0), start, size);
  const uint8_t* source = ScreenBuffers[1];
  if (VideoMode == 1) {
    if (!ScreenBuffer32) return;
    // Screen 1 stays 8-bit, so its indices are turned into colours here. Colour 0 is copied like
    // any other.
    for (int64_t i = start; i < end; i++) ScreenBuffer32[i] = Palette32[source[i]];
    return;
  }
  std::copy(source + start, source + end, ScreenBuffers[0] + start);
}

void R_BuildViewBorder() {
  if (viewwidth == ScreenWidth || !ScreenBuffers[4] || !ScreenBuffers[1]) return;
  // The names are looked up once, and the lump numbers serve later rebuilds.
  if (!borderlooked) {
    for (size_t i = 0; i < bordernames.size(); i++) borderlumps[i] = W_CheckNumForName(bordernames[i]);
    borderlooked = true;
  }
  TileBackground();
  // The window in virtual units, rounded down: on a screen twice VIRTUALWIDTH wide, a window at 64
  // lands at 32.
  const int32_t x = viewwindowx * VIRTUALWIDTH / ScreenWidth;
  const int32_t y = viewwindowy * VIRTUALHEIGHT / ScreenHeight;
  const int32_t w = viewwidth * VIRTUALWIDTH / ScreenWidth;
  const int32_t h = viewheight * VIRTUALHEIGHT / ScreenHeight;
  DrawEdge(TOP, x - 3, y - 3, w, true);
  DrawEdge(BOTTOM, x - 3, y + h - 1, w, true);
  DrawEdge(LEFT, x - 3, y - 3, h, false);
  DrawEdge(RIGHT, x + w - 1, y - 3, h, false);
  // The corners go on after the edges, whose runs start at the same points and would otherwise
  // cover them.
  DrawBorderPicture(TOPLEFT, x - 3, y - 3);
  DrawBorderPicture(TOPRIGHT, x + w - 1, y - 3);
  DrawBorderPicture(BOTTOMLEFT, x - 3, y + h - 1);
  DrawBorderPicture(BOTTOMRIGHT, x + w - 1, y + h - 1);
  // Has to precede the fills below, which give colour 0 its meaning as the mark for pixels to pass
  // over.
  V_ReplaceColorZero(4, 0, -1);
  V_CopyRect(0, 0, 4, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 1, true);
  // From here on the sizes are those of the real screen, so this follows the copy to screen 1.
  R_FillViewWindow(1, 0);
  const int32_t bottom = V_ScaleY(STATUSBARTOP);
  R_FillScreenRun(1, bottom * ScreenWidth, (ScreenHeight - bottom) * ScreenWidth, 0);
}

void R_DrawViewBorderIfSmaller() {
  if (viewwidth >= ScreenWidth) return;
  // An unset hook does not hold the border back: the level then counts as shown and the automap as
  // not covering.
  if (R_RenderHooks.LevelShown && !R_RenderHooks.LevelShown()) return;
  if (R_RenderHooks.AutomapFullScreen && R_RenderHooks.AutomapFullScreen()) return;
  V_CopyScreenMasked(1, 0, 0, 0, -1);
}

void R_ResetBorderPictures() { borderlooked = false; }
