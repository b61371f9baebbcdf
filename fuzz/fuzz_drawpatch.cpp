// Arbitrary bytes as a column-post picture drawn every way onto screens
// sized exactly (so any write or read past them is seen); the first eight
// bytes pick the position, the zoom and the mode.
#include <cstring>
#include <vector>

#include "Base/i_video.h"
#include "resources/v_pages.h"
#include "resources/v_patch.h"
#include "resources/v_video.h"
#include "fuzz_screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzscreens::TScreens640 screens;
  if (size < 8 || size > (1 << 20)) return 0;
  const int32_t x = fuzzscreens::Int16(data), y = fuzzscreens::Int16(data + 2);
  const int32_t zoom = fuzzscreens::Int16(data + 4) * 256;
  const uint8_t mode = data[6];
  const int32_t screen = data[7] % NUMSCREENS;
  // The picture in a block of its own size.
  const std::vector<uint8_t> bytes(data + 8, data + size);
  const TPatchRef picture(bytes.data(), static_cast<int64_t>(bytes.size()));
  VideoMode = mode & 1;
  const bool scale = mode & 2;
  V_DrawPatch(x, y, screen, picture, scale);
  V_DrawPatchZoomed(x, y, screen, picture, scale, zoom);
  V_DrawPatchColorKeyed(x, y, screen, picture, scale, 0);
  V_DrawPatchTransparent(x, y, screen, picture, scale);
  V_DrawPatchFlipped(x, y, screen, picture);
  if (mode & 4) V_DrawFullScreenPatch(picture);
  return 0;
}
