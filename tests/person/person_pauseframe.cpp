// person_pauseframe FOLDER OUT.png: the frame a paused level shows in a
// 640 x 400 window with a full-screen view under -norender: the pause text
// drawn headless on screen 4 with the font of FOLDER's MOX.pk3 and
// MOXSAMPLE.DAT, masked over the view fill colour 63, scaled two times and
// coloured through the data's palette and the gamma setting, as the screen is.
#include <cstdio>
#include <string>

#include "Base/m_stringlist.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "game/hu_stuff.h"
#include "game/mn_text.h"
#include "resources/pak_manager.h"
#include "resources/png_codec.h"
#include "resources/v_palette.h"
#include "resources/v_video.h"
#include "resources/w_addfile.h"

namespace {

constexpr int32_t PAUSESCREEN = 4, FILLCOLOUR = 63, SCALE = 2;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: person_pauseframe FOLDER OUT.png\n");
    return 2;
  }
  const std::string folder = argv[1];
  Z_Init();
  PAK_InitFileSystem();
  PAK_AddFile(folder + "/MOX.pk3");
  TDStringList files;
  files.Add(folder + "/MOXSAMPLE.DAT");
  W_InitMultipleFiles(files);
  ScreenWidth = VIRTUALWIDTH;
  ScreenHeight = VIRTUALHEIGHT;
  V_Init();
  HU_Init();
  uint8_t* work = ScreenBuffers[PAUSESCREEN];
  std::fill_n(work, VIRTUALWIDTH * VIRTUALHEIGHT, 0);
  MN_DrawCenteredText(80, "GAME PAUSED", PAUSESCREEN);
  MN_DrawCenteredText(88, "PRESS PAUSE AGAIN TO CONTINUE", PAUSESCREEN);

  const uint8_t* palette = V_ReadPalette(ZONE_STATIC);
  TPNGObject png;
  png.CreateImage(PNG_RGB, 8, VIRTUALWIDTH * SCALE, VIRTUALHEIGHT * SCALE);
  for (int32_t y = 0; y < VIRTUALHEIGHT * SCALE; y++) {
    uint8_t* row = png.ScanLine(y);
    for (int32_t x = 0; x < VIRTUALWIDTH * SCALE; x++) {
      // Colour 0 of the work screen lets the view show through.
      const uint8_t drawn = work[(y / SCALE) * VIRTUALWIDTH + x / SCALE];
      const uint32_t colour = V_PaletteColour(palette, drawn ? drawn : FILLCOLOUR, V_GammaRow());
      // Scan lines hold blue, green, red.
      uint8_t* pixel = row + 3 * x;
      pixel[0] = static_cast<uint8_t>(colour);
      pixel[1] = static_cast<uint8_t>(colour >> 8);
      pixel[2] = static_cast<uint8_t>(colour >> 16);
    }
  }
  png.SaveToFile(argv[2]);
  if (!png.FetchLastError().empty()) {
    std::fprintf(stderr, "person_pauseframe: %s\n", png.FetchLastError().c_str());
    return 2;
  }
  return 0;
}
