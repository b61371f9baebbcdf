// person_menuframe FOLDER OUT.png [load]: the frame the Main page shows at
// item 0 (with "load", the Load page F3 opens, from FOLDER's slot files) in a
// 640 x 400 window over a full-screen view under -norender: the view's test
// fill (colour 63), darkened, with the menus drawn headless over it from
// FOLDER's MOX.pk3 and MOXSAMPLE.DAT, as a true-colour frame.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Base/i_video.h"
#include "game/d_main.h"
#include "game/hu_stuff.h"
#include "game/m_loadsave.h"
#include "game/m_menu.h"
#include "person_frame.h"
#include "render_soft/r_border.h"
#include "resources/v_video.h"
#include "resources/w_aliases.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400, FILLCOLOUR = 63;

}  // namespace

int main(int argc, char** argv) {
  const bool load = argc == 4 && std::strcmp(argv[3], "load") == 0;
  if (argc != 3 && !load) {
    std::fprintf(stderr, "usage: person_menuframe FOLDER OUT.png [load]\n");
    return 2;
  }
  // The menus reach the renderer's border and the program's pages through it.
  D_InstallBuild(D_SoftwareBuild);
  PersonLoadSampleData(argv[1]);
  TZ_InitTarnoAlias();
  ScreenWidth = WIDTH;
  ScreenHeight = HEIGHT;
  std::vector<uint32_t> frame(static_cast<size_t>(I_Screen32BlockSize(WIDTH, HEIGHT) / 4));
  ScreenBuffer32 = frame.data();
  VideoMode = 1;
  V_Init();
  HU_Init();
  M_InitMenus();
  M_Init();
  R_FillViewWindow(0, FILLCOLOUR);
  M_OpenMenu();
  if (load) {
    std::filesystem::current_path(argv[1]);
    M_OpenLoadMenu();
  }
  M_DrawMenus();
  M_ShutDownMenus();
  TZ_ShutDownTarnoAlias();
  return PersonSaveFrame("person_menuframe", argv[2], WIDTH, HEIGHT,
                         [&](int32_t x, int32_t y) { return frame[static_cast<size_t>(y) * WIDTH + x]; });
}
