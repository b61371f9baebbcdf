/*
 * Puts whole pictures on work screen 4 or on the frame, through a temporary buffer when their size
 * does not suit the target. A page comes from an external picture, an oversized lump copied
 * straight to screen 0, or screen 4 scaled up; the pillar-box step then reworks the frame in
 * place. Lumps stay ZONE_STATIC while a picture reference points into them and become ZONE_CACHE
 * after the last use.
 */
#include "resources/v_pages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_mem.h"
#include "Base/z_zone.h"
#include "resources/t_fullscreen.h"
#include "resources/t_patch.h"
#include "resources/v_copyrect.h"
#include "resources/v_screenfx.h"
#include "resources/v_surface.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"

namespace {

// A cleared block of the picture's own size standing in for screen 4, with
// the picture drawn on it unscaled.
struct TStandIn {
  uint8_t* block = nullptr;
  // Must match the block at all times, since the destructor hands MemRelease the size computed
  // from them.
  int32_t width = 0, height = 0;
  TStandIn(TPatchRef picture, int32_t w, int32_t h) : width(w), height(h) {
    block = static_cast<uint8_t*>(MemAllocZero(int64_t{w} * h));
    V_DrawPatchOn(V_Surface8Of(block, w, h), 0, 0, picture, false);
  }
  ~TStandIn() { MemRelease(block, int64_t{width} * height); }
  void Resize(int32_t w, int32_t h) {
    V_ScaleBuffer8(block, width, height, h, w);
    width = w;
    height = h;
  }
  // A copy would release the same block twice.
  TStandIn(const TStandIn&) = delete;
  TStandIn& operator=(const TStandIn&) = delete;
};

// Pictures larger than any reader accepts would only cost a huge stand-in.
bool FitsStandIn(int32_t width, int32_t height) { return width <= PATCH_MAXWIDTH && height <= PATCH_MAXHEIGHT; }

}  // namespace

void V_DrawFullScreenPatch(TPatchRef picture) {
  int32_t width = 0, height = 0;
  if (!V_PatchSize(picture, width, height) || !FitsStandIn(width, height)) {
    I_Warning("V_DrawFullScreenPatch(): not a picture\r\n");
    return;
  }
  // Drawn directly, so pixels the picture leaves open keep what screen 4 held; the resized path
  // below overwrites the whole screen.
  if (width == VIRTUALWIDTH && height == VIRTUALHEIGHT) {
    V_DrawPatch(0, 0, 4, picture, false);
    return;
  }
  uint8_t* screen = ScreenBuffers[4];
  if (!screen) return;
  TStandIn standin(picture, width, height);
  standin.Resize(VIRTUALWIDTH, VIRTUALHEIGHT);
  std::memcpy(screen, standin.block, VIRTUALWIDTH * VIRTUALHEIGHT);
}

void V_DrawFullScreenPatchName(std::string_view name) {
  const int32_t lump = W_GetNumForName(name);
  void* data = W_CacheLumpNum(lump, ZONE_STATIC);
  V_DrawFullScreenPatch(TPatchRef(data, W_LumpLength(lump)));
  Z_ChangeTag(data, ZONE_CACHE);
}

void V_DrawPage(std::string_view name) {
  // The tests run left to right; once the external picture is drawn, the lump lookup below is
  // skipped, and with it the fatal error for a missing name.
  if (VideoMode != 1 || !ScreenBuffer32 || !useexternaltextures || !T_DrawFullScreenPicture(name, ScreenBuffer32)) {
    const int32_t lump = W_GetNumForName(name);
    void* data = W_CacheLumpNum(lump, ZONE_STATIC);
    const TPatchRef picture(data, W_LumpLength(lump));
    int32_t width = 0, height = 0;
    if (!V_PatchSize(picture, width, height) || !FitsStandIn(width, height)) {
      I_Warning("V_DrawPage(): %s is not a picture\r\n", name);
    } else if (width > VIRTUALWIDTH || height > VIRTUALHEIGHT) {
      TStandIn standin(picture, width, height);
      // A 640 x 400 picture is first shrunk to fit a 512 x 384 frame, but on 1920 x 1080 it keeps
      // its size and the copy stretches it.
      if (width > V_FrameWidth() || height > V_FrameHeight()) standin.Resize(V_FrameWidth(), V_FrameHeight());
      V_CopySurfaceRect(V_Surface8Of(standin.block, standin.width, standin.height), V_Surface(0),
                        {0, 0, standin.width, standin.height, 0, 0}, true, TVCopyKind::Plain);
    } else {
      V_DrawPatch(0, 0, 4, picture, false);
      V_CopyRect(0, 0, 4, VIRTUALWIDTH, VIRTUALHEIGHT, 0, 0, 0, true);
    }
    Z_ChangeTag(data, ZONE_CACHE);
  }
  V_PillarBoxPage();
}

// Works on what the frame holds now, so a second call on the same page would squeeze it again.
void V_PillarBoxPage() {
  if (!intermissionstretch) return;
  const TVSurface frame = V_Surface(0);
  if (!frame.Valid()) return;
  const int32_t width = frame.width;
  // The percentage of the width beyond 4:3, rounded half to even.
  const double p = std::nearbyint((1.0 - (4.0 / 3.0) / (static_cast<double>(width) / frame.height)) * 100.0);
  if (p <= 0 || p >= 100) return;
  // At 1920 x 1080 p is 25, side is 12 * 1920 / 100 = 230 and nb is 1461, the columns 230 to 1690.
  const int32_t side = static_cast<int32_t>(p) / 2 * width / 100;
  const int32_t nb = width - 2 * side + 1;
  // Band column j takes old column source[j]; -1 is black.
  std::vector<int32_t> source(static_cast<size_t>(width), -1);
  // With p at 1, side is 0 and width - side is one past the row, hence the second bound.
  for (int32_t j = side; j <= width - side && j < width; j++)
    source[static_cast<size_t>(j)] = std::clamp(static_cast<int32_t>(int64_t{j - side} * width / nb), 0, width - 1);

  // Each row is built apart: with side above 0, writing in place would blacken column 0 before the
  // band's first column reads it.
  auto squeeze = [&](auto* pixels, auto black) {
    std::vector<std::remove_reference_t<decltype(*pixels)>> row(static_cast<size_t>(width));
    for (int32_t y = 0; y < frame.height; y++) {
      auto* line = pixels + int64_t{y} * width;
      for (int32_t j = 0; j < width; j++) {
        const int32_t s = source[static_cast<size_t>(j)];
        row[static_cast<size_t>(j)] = s < 0 ? black : line[s];
      }
      std::copy(row.begin(), row.end(), line);
    }
  };
  // The canvas's bands are opaque black over the scene.
  if (frame.Is32()) squeeze(frame.pixels32, V_DrawsToCanvas() ? 0xFF000000u : 0u);
  else squeeze(frame.pixels8, V_BlackIndex());
}
