/*
 * Turns clock samples into a frame rate and draws its text. HU_SampleFrameTime puts one time per
 * call into both rings, so it has to run once per frame for HU_GetFPS to mean frames per second.
 */
#include "game/hu_fps.h"

#include <array>

#include "Base/i_clock.h"
#include "game/am_map.h"
#include "game/hu_fonts.h"
#include "game/hu_stuff.h"
#include "render_soft/core/r_view.h"
#include "resources/v_video.h"

namespace {

std::array<int32_t, HU_FPSSHORTRING> shorttimes{};
std::array<int32_t, HU_FPSLONGRING> longtimes{};
int32_t shortpos = 0, longpos = 0;

// Newest minus oldest, wrapping like the clock.
template <size_t N>
int32_t Span(const std::array<int32_t, N>& ring, int32_t next) {
  // The slot to be written next holds the oldest sample; with next 0 of 128 the newest is in slot
  // 127.
  const int32_t newest = ring[(next + N - 1) % N], oldest = ring[next];
  return static_cast<int32_t>(static_cast<uint32_t>(newest) - static_cast<uint32_t>(oldest));
}

// frames x 35 x 65536 over the span.
int32_t Rate(int64_t frames, int32_t span) { return static_cast<int32_t>(frames * TICRATE * 65536 / (span + int64_t{1})); }

}  // namespace

void HU_ResetFrameTimes() {
  shorttimes.fill(0);
  longtimes.fill(0);
  shortpos = longpos = 0;
}

void HU_SampleFrameTime() {
  const int32_t now = I_GetFracTics();
  shorttimes[shortpos] = now;
  shortpos = (shortpos + 1) % HU_FPSSHORTRING;
  longtimes[longpos] = now;
  longpos = (longpos + 1) % HU_FPSLONGRING;
}

int32_t HU_GetFPS() {
  const int32_t d = Span(shorttimes, shortpos);
  if (d < 0) return TICRATE;
  int32_t r = Rate(HU_FPSSHORTRING, d);
  // Above 128 frames per second the short ring spans less than a second, so the longer one is
  // asked. A span of 64 tics gives 128 * 35 / 64 = 70 and returns here; 16 tics give 280 and go
  // on.
  if (r <= HU_FPSSHORTRING) return r;
  const int32_t d512 = Span(longtimes, longpos);
  if (d512 >= 0) r = Rate(HU_FPSLONGRING, d512);
  return r;
}

void HU_DrawFPS(const std::string& text) {
  // On the OpenGL build's canvas the text is centred on the whole canvas.
  const int32_t width = HU_CanvasText ? V_GetScreenWidth(0) : viewwidth > 0 ? viewwidth : ScreenWidth;
  const int32_t y = HU_CanvasText || automapmode != 0 || width >= ScreenWidth ? 1 : viewwindowy + 1;
  const int32_t left = HU_CanvasText ? 0 : viewwindowx;
  // x starts at the text's right edge and the loop walks left. The - 4 allows for one space being
  // 4 pixels wide instead of 8: "60 fps" on 320 pixels runs from (48 + 320 - 4) / 2 = 182 down to
  // 138.
  int32_t x = (static_cast<int32_t>(text.size()) * 8 + width - 4) / 2 + left;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == ' ') {
      x -= 4;
      continue;
    }
    x -= 8;
    const int32_t index = static_cast<uint8_t>(text[i]) - hu_dosfont.first;
    if (index >= 0 && index < hu_dosfont.count) V_DrawPatch(x, y, 0, hu_dosfont.glyphs[index], false);
  }
}
