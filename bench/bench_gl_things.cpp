// One view of a sector holding 1,000 things spread ahead of the view point,
// 200 of them near enough and lit to add a light instance each: the OpenGL
// renderer's projection into sprite records and light instances (sorted, as
// the scene drawer sorts them) against the software build's projection of
// the same view into vissprites, in the same run. The software unit is
// compiled into this program (bench/CMakeLists.txt). An item is one view.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/render_soft/core/render_lumps.h"
#include "Base/c_print.h"
#include "Base/m_lists.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_drawitems.h"
#include "OPENGL/gl_lightinstances.h"
#include "OPENGL/gl_thingprojection.h"
#include "OPENGL/gl_things.h"
#include "OPENGL/gl_textures.h"
#include "render_soft/core/r_data.h"
#include "render_soft/core/r_lightdefs.h"
#include "render_soft/core/r_projection.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_view.h"
#include "render_soft/core/r_viewsetup.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_things.h"
#include "resources/v_palette.h"
#include "resources/w_addfile.h"
#include "world/info.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"

namespace {

constexpr int32_t THINGS = 1000;
constexpr int32_t LIT = 200;
constexpr int32_t PLAINSTATE = 1, LITSTATE = 2, LITTYPE = 1;

sector_t sector{};
subsector_t subsector{};
std::deque<mobj_t> things;

void Load() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  Z_Init();
  TWadWriter wad;
  AddLump(wad, "PALETTE", GreyPalette());
  AddLump(wad, "SHADES", TestShades());
  wad.AddSeparator("F_START");
  AddLump(wad, "FLOOR", std::string(4096, '\x01'));
  wad.AddSeparator("F_END");
  // A picture wide enough to cover a column at the farthest thing.
  wad.AddSeparator("S_START");
  AddLump(wad, "SHIPA0", SolidPatch(32, 48, 1));
  wad.AddSeparator("S_END");
  AddLump(wad, "P1", SolidPatch(4, 128, 10));
  AddLump(wad, "PNAMES", PNamesBytes({"P1"}));
  AddLump(wad, "TEXTURE0", TextureDirectoryBytes({{"WALL", 4, 128, {{0, 0, 0}}}}));
  const std::string path = (std::filesystem::temp_directory_path() / "bench_gl_things.wad").string();
  wad.SaveToFile(path);
  TDStringList files;
  files.Add(path);
  PrintHook = [](const std::string&) {};
  W_InitMultipleFiles(files);
  std::filesystem::remove(path);
  R_InitData();
  I_InitInfo(false);
  std::vector<uint32_t> names(static_cast<size_t>(SPR_TNT1) + 1, Info_PackSpriteName("NONE"));
  names[0] = Info_PackSpriteName("SHIP");
  names.push_back(0);
  R_InitSprites(names.data());
  SpriteMissingFrameNames = std::make_unique<TDStringList>();
  SpriteFunnyRotationNames = std::make_unique<TDStringList>();
  gl_maxtexsize = 256;

  lightdef_t light = R_NewLightDefinition(LIGHT_POINT);
  light.name = "BENCH";
  light.size1 = 1;
  R_AddLightDefinition(light);
  states[LITSTATE].dlights = new T2DNumberList;
  states[LITSTATE].dlights->Add(LITTYPE, 0);

  sector.LightLevel = 160;
  sector.MidSector = sector.heightsec = -1;
  subsector.Sector = &sector;
  Sectors = &sector;
  NumSectors = 1;
  mobj_t* previous = nullptr;
  for (int32_t i = 0; i < THINGS; i++) {
    mobj_t& mo = things.emplace_back(mobj_t{});
    // A fan ahead of the view; the lit ones within 2048 units.
    mo.x = (64 + (i * 37) % 1400) << 16;
    mo.y = (((i * 53) % 1001) - 500) * (mo.x >> 10);
    mo.angle = static_cast<angle_t>(i) * 0x01000000u;
    mo.scale = 1 << 16;
    mo.state = i < LIT ? LITSTATE : PLAINSTATE;
    mo.type = i < LIT ? LITTYPE : 0;
    mo.subsector = &subsector;
    mo.radius = 16 << 16;
    if (previous) previous->sectornext = &mo;
    else sector.thinglist = &mo;
    previous = &mo;
  }
  viewwidth = 320;
  centerx = 160;
  centerxfrac = 160 << 16;
  projection = projectiony = 160 << 16;
}

void View() {
  viewx = viewy = viewz = 0;
  viewangle = 0;
  R_SetViewTrigonometry();
  visitcount++;
  renderframe++;
}

void BM_GLThingProjection(benchmark::State& state) {
  Load();
  int64_t records = 0, lights = 0;
  for (auto _ : state) {
    View();
    glx_SpriteCount = glx_DrawItemCount = 0;
    glx_ClearLightInstances();
    R_ClearVisSpritesGL();
    R_AddSectorSprites(&sector);
    glx_SortLightInstances();
    records += glx_SpriteCount;
    lights += gl_lightinstancecount;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
  state.counters["lights"] = static_cast<double>(lights) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GLThingProjection)->Unit(benchmark::kMicrosecond);

void BM_SoftwareThingProjection(benchmark::State& state) {
  Load();
  int64_t records = 0;
  for (auto _ : state) {
    View();
    R_ClearVisSprites();
    R_ProjectSectorThings(&sector);
    records += VisSpriteCount;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoftwareThingProjection)->Unit(benchmark::kMicrosecond);

}  // namespace
