// The OpenGL automap's floors: the textured item list of a level of 64 x 40
// rooms of 64 units (2,560 subsectors of four segs, every line seen), the
// whole level in view at 640 x 400, at cheat levels 0 and 1, against the
// software build's textured fill of the same view on one slice. The sample
// data's levels carry no nodes of their own (the node builder makes them),
// so a level that has them stands in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/world/room_grid.h"
#include "Base/c_print.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_automap.h"
#include "game/am_map.h"
#include "game/am_mapbuild.h"
#include "game/am_textured.h"
#include "game/d_event.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/v_video.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_setup.h"

namespace {

constexpr int32_t WIDTH = 640, HEIGHT = 400;
constexpr int16_t COLUMNS = 64, ROWS = 40, ROOMSIZE = 64;

void Quiet(const std::string&) {}

struct TRoomsView {
  std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint8_t> colormaps = std::vector<uint8_t>(32 * 256);
  mobj_t ship{};
  bool ready = false;

  TRoomsView() {
    PrintHook = Quiet;
    Z_Init();
    const TMapBuilder map = RoomGrid(COLUMNS, ROWS, ROOMSIZE);
    TWadWriter wad;
    map.Write(wad);
    for (int32_t i = 0; i < 10; i++) wad.AddData("DOSSA0" + std::to_string(48 + i), "x", 1);
    wad.AddSeparator("F_START");
    std::string flat(4096, '\0');
    for (size_t i = 0; i < flat.size(); i++) flat[i] = static_cast<char>(i * 3);
    wad.AddData("FLOOR", flat.data(), static_cast<int32_t>(flat.size()));
    wad.AddData("CEIL", flat.data(), static_cast<int32_t>(flat.size()));
    wad.AddSeparator("F_END");
    char folder[] = "/tmp/bench_gl_automap.XXXXXX";
    if (!mkdtemp(folder)) return;
    const std::string path = std::string(folder) + "/rooms.wad";
    const bool installed = TMapBuilder::InstallWad(wad, path);
    std::remove(path.c_str());
    std::remove(folder);
    if (!installed) return;
    R_InitFlatTable();
    if (!P_LoadMapGeometry(W_CheckNumForName(map.name), nullptr)) return;
    for (int32_t i = 0; i < NumLines; i++) Lines[i].flags |= 0x100;
    for (size_t i = 0; i < colormaps.size(); i++) colormaps[i] = static_cast<uint8_t>(i * 7);
    ActiveColormaps = colormaps.data();
    ActiveColormapsSize = static_cast<int32_t>(colormaps.size());
    ScreenWidth = gl_screenwidth = WIDTH;
    ScreenHeight = gl_screenheight = HEIGHT;
    ScreenBuffers[0] = frame.data();
    ship.x = COLUMNS * ROOMSIZE / 2 * 65536;
    ship.y = ROWS * ROOMSIZE / 2 * 65536;
    ship.angle = ANG90;
    players[0].mo = &ship;
    playeringame[0] = true;
    gamescreen = GS_LEVEL;
    allowautomaprotate = false;
    AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
    AM_HandleEvent(event_t{ev_keydown, key_am_gobigkey, 0, 0});
    ready = true;
  }
};

TRoomsView& View() {
  static TRoomsView view;
  return view;
}

void BM_GLTexturedItems(benchmark::State& state) {
  if (!View().ready) return state.SkipWithError("the level did not load");
  automapcheatlevel = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    glx_AutomapListInit();
    AM_DrawTexturedAutomap();
    benchmark::DoNotOptimize(glx_AutomapList.items.data());
  }
  state.counters["triangles"] = glx_AutomapList.count;
}
BENCHMARK(BM_GLTexturedItems)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The baseline: the software build's fill of the same floors.
void BM_SoftwareTexturedFill(benchmark::State& state) {
  if (!View().ready) return state.SkipWithError("the level did not load");
  automapcheatlevel = static_cast<int32_t>(state.range(0));
  AM_SelectTexturedWriter();
  for (auto _ : state) {
    AM_DrawTexturedSlices(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SoftwareTexturedFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
