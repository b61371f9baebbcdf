// person_pauseframe FOLDER OUT.png: the frame a paused level shows in a
// 640 x 400 window with a full-screen view under -norender: the pause text
// drawn headless on screen 4 with the font of FOLDER's MOX.pk3 and
// MOXSAMPLE.DAT, masked over the view fill colour 63, scaled two times and
// coloured through the data's palette and the gamma setting, as the screen is.
#include <cstdio>
#include <string>

#include "Base/v_palettes.h"
#include "game/hu_stuff.h"
#include "game/mn_text.h"
#include "person_frame.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t PAUSESCREEN = 4, FILLCOLOUR = 63, SCALE = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: person_pauseframe FOLDER OUT.png\n");
    return 2;
  }
  PersonLoadSampleData(argv[1]);
  ScreenWidth = VIRTUALWIDTH;
  ScreenHeight = VIRTUALHEIGHT;
  V_Init();
  HU_Init();
  uint8_t* work = ScreenBuffers[PAUSESCREEN];
  std::fill_n(work, VIRTUALWIDTH * VIRTUALHEIGHT, 0);
  MN_DrawCenteredText(80, "GAME PAUSED", PAUSESCREEN);
  MN_DrawCenteredText(88, "PRESS PAUSE AGAIN TO CONTINUE", PAUSESCREEN);

  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  return PersonSaveFrame("person_pauseframe", argv[2], VIRTUALWIDTH * SCALE, VIRTUALHEIGHT * SCALE,
                         [&](int32_t x, int32_t y) {
                           // Colour 0 of the work screen lets the view show through.
                           const uint8_t drawn = work[(y / SCALE) * VIRTUALWIDTH + x / SCALE];
                           return V_PaletteColour(palette, drawn ? drawn : FILLCOLOUR, V_GammaRow());
                         });
}
