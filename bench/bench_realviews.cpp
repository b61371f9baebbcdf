// Whole player frames of real views at 1920 x 1080, 8-bit and 32-bit, on 1
// and on 8 threads: freedoom1's E1M1 start, a wide outdoor view of the same
// map (the largest sky sector, looking across it) and the start of the
// sample's E1M1. Each frame is shown against one memset of the 32-bit frame
// measured at the start of the run ("memsets", the goal: within 10 on 8
// threads at the start, 20 in the wide view), and each threaded frame
// against its view's single-thread one ("speedup", the goal: 5) with the
// serial part of the frame that speed-up implies ("serial", Karp-Flatt).
// The main thread's time in the walk, the planes' mapping, the drawing of
// the stored spans on threads, the wait for the wall workers and the masked scene is
// shown per frame in milliseconds, and the things drawn ("things").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../tests/render_soft/wall_scene.h"
#include "Base/c_cmds.h"
#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/m_argv.h"
#include "Base/m_defaults.h"
#include "Base/m_paths.h"
#include "Base/mt_pool.h"
#include "Base/r_angles.h"
#include "bench_frame1080.h"
#include "harness/wt_gamedata.h"
#include "harness/wt_run.h"
#include "render_soft/core/r_spritepick.h"
#include "render_soft/core/r_sprites.h"
#include "render_soft/core/r_vissprites.h"
#include "render_soft/r_columnjobs.h"
#include "render_soft/r_frame.h"
#include "render_soft/r_startup.h"
#include "world/g_flowstate.h"
#include "world/info.h"
#include "world/p_allowance.h"
#include "world/p_level.h"
#include "world/p_maprecords.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"
#include "world/p_setup.h"
#include "world/p_thinglists.h"

namespace {

const std::string FREEDOOM = "/usr/share/games/doom/freedoom1.wad";
constexpr int32_t THREADS = 8;

enum view_t : int32_t { FREEDOOMSTART, FREEDOOMWIDE, SAMPLESTART, VIEWS };
const char* const VIEWNAMES[VIEWS] = {"freedoom1 E1M1 start", "freedoom1 E1M1 wide", "sample E1M1 start"};

using Clock = std::chrono::steady_clock;

// A frame step that adds the main thread's time in it to `seconds`.
template <auto STEP>
struct TTimedStep;
template <typename... A, void (*TRenderFrameSteps::*STEP)(A...)>
struct TTimedStep<STEP> {
  static inline void (*original)(A...) = nullptr;
  static inline double seconds = 0;
  static void Run(A... a) {
    const auto start = Clock::now();
    original(a...);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  static void Install() {
    if (!original) original = R_FrameSteps.*STEP;
    R_FrameSteps.*STEP = Run;
  }
};

using TWalk = TTimedStep<&TRenderFrameSteps::WalkBSPNode>;
using TPlanes = TTimedStep<&TRenderFrameSteps::DrawVisplanes>;
using TWait8 = TTimedStep<&TRenderFrameSteps::WaitWallBatches8>;
using TWait32 = TTimedStep<&TRenderFrameSteps::WaitWallBatches32>;
using TSpans8 = TTimedStep<&TRenderFrameSteps::ExecuteStoredSpans8>;
using TSpans32 = TTimedStep<&TRenderFrameSteps::ExecuteStoredSpans32>;
using TMasked = TTimedStep<&TRenderFrameSteps::DrawMaskedScene>;
using TMaskedThreaded = TTimedStep<&TRenderFrameSteps::DrawMaskedSceneThreaded>;

void InstallTimedSteps() {
  TWalk::Install();
  TPlanes::Install();
  TWait8::Install();
  TWait32::Install();
  TSpans8::Install();
  TSpans32::Install();
  TMasked::Install();
  TMaskedThreaded::Install();
}

void ResetTimedSteps() {
  for (double* s : {&TWalk::seconds, &TPlanes::seconds, &TWait8::seconds, &TWait32::seconds, &TSpans8::seconds,
                    &TSpans32::seconds, &TMasked::seconds,
                    &TMaskedThreaded::seconds})
    *s = 0;
}

// The fastest of a few memsets of the 32-bit frame.
double MemsetSeconds() {
  std::vector<uint32_t> frame(static_cast<size_t>(FRAME1080_WIDTH) * FRAME1080_HEIGHT);
  benchmark::DoNotOptimize(frame.data());
  double best = 1e9;
  for (int32_t i = 0; i < 50; i++) {
    const auto start = std::chrono::steady_clock::now();
    std::memset(frame.data(), 63, frame.size() * 4);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// The view from the subsector with the most segs of the sky sector with the
// largest block box, looking at the farthest vertex of that sector's lines.
void PlaceInWideOutdoorView(player_t& player) {
  const sector_t* widest = nullptr;
  int64_t widestarea = -1;
  for (int32_t i = 0; i < NumSectors; i++) {
    const sector_t& s = Sectors[i];
    if (s.CeilingPicture != skyflatnum) continue;
    const int64_t area = int64_t{std::abs(s.blockbox[0] - s.blockbox[1]) + 1} * (std::abs(s.blockbox[3] - s.blockbox[2]) + 1);
    if (area > widestarea) widestarea = area, widest = &s;
  }
  if (!widest) return;
  const subsector_t* best = nullptr;
  for (int32_t i = 0; i < NumSubsectors; i++)
    if (Subsectors[i].Sector == widest && (!best || Subsectors[i].numlines > best->numlines)) best = &Subsectors[i];
  int64_t x = 0, y = 0;
  for (int32_t i = 0; i < best->numlines; i++) {
    x += Segs[best->firstline + i].Vertex1->x;
    y += Segs[best->firstline + i].Vertex1->y;
  }
  mobj_t& mo = *player.mo;
  mo.x = static_cast<fixed_t>(x / best->numlines);
  mo.y = static_cast<fixed_t>(y / best->numlines);
  int64_t farthest = -1;
  for (int32_t i = 0; i < widest->linecount; i++) {
    for (const vertex_t* v : {widest->lines[i]->Vertex1, widest->lines[i]->Vertex2}) {
      const int64_t dx = (v->x - mo.x) >> 8, dy = (v->y - mo.y) >> 8, d = dx * dx + dy * dy;
      if (d > farthest) farthest = d, mo.angle = R_PointToAngle2(mo.x, mo.y, v->x, v->y);
    }
  }
  player.viewz = widest->FloorHeight + (41 << 16);
}

// The sprite things wear when the data holds none of theirs (the game's own
// types: neither the sample nor freedoom carries their pictures): freedoom's
// trooper when it is loaded, else the first sprite with pictures.
int32_t StandInSprite() {
  constexpr uint32_t POSS = 'P' | 'O' << 8 | 'S' << 16 | uint32_t{'S'} << 24;
  int32_t first = -1;
  for (int32_t i = 0; i < SpriteDefinitionCount && i < NUMSPRITES; i++) {
    const spritedefinition_t& d = SpriteDefinitions[i];
    if (d.numframes == 0 || !d.frames || d.frames[0].rotate < 0) continue;
    if (spritenames[i] == POSS) return i;
    if (first < 0) first = i;
  }
  return first;
}

// The map's things drawn as a game with their pictures would draw them.
void DressThings() {
  const int32_t sprite = StandInSprite();
  if (sprite < 0) return;
  for (int32_t i = 0; i < NumSectors; i++) {
    P_VisitSectorThings(&Sectors[i], [sprite](mobj_t* mo) {
      const spritedefinition_t* d = R_SpriteDefinition(mo->sprite);
      if (!d || !d->frames || (mo->frame & FF_FRAMEMASK) >= d->numframes) {
        mo->sprite = sprite;
        mo->frame = 0;
      }
      return false;
    });
  }
}

struct TRealViews {
  double memset = MemsetSeconds();
  std::vector<uint8_t> screen;
  std::vector<uint32_t> frame32;
  view_t loaded = VIEWS;
  bool renderer = false;
  std::string error;
  // Single-thread seconds a frame by view and depth.
  std::map<std::pair<int32_t, int32_t>, double> single;

  // The GL nodes the level set-up builds are cached in a scratch folder.
  char folder[32] = "/tmp/bench_realviews.XXXXXX";

  TRealViews() {
    if (mkdtemp(folder)) I_SetWritableBaseFolder(folder);
    // Things whose sprites the data lacks are skipped, not fatal.
    devparm = true;
    I_SetNumCPUsForTests(THREADS);
    MT_Init();
    force_numwallrenderingthreads_8bit = force_numwallrenderingthreads_32bit = THREADS;
  }

  ~TRealViews() { std::filesystem::remove_all(folder); }

  // The view's map loaded with the renderer's data, the player in place.
  bool Load(view_t view) {
    if (view == loaded) return true;
    const TPrintHook previous = PrintHook;
    PrintHook = [](const std::string&) {};
    const bool done = LoadQuietly(view);
    PrintHook = previous;
    return done;
  }

  bool LoadQuietly(view_t view) {
    if (view == SAMPLESTART || loaded == VIEWS || loaded == SAMPLESTART) {
      if (renderer) R_ShutDown();
      renderer = false;
      C_ResetCmds();  // the renderer's commands are added again
      tracescript_t script;
      script.present[0] = true;
      WT_ResetWorld(script);
      // The reset frees every zone block without clearing its owner: the
      // sprite column jobs' block went with it.
      columnjobs = TColumnJobQueue{};
      std::vector<std::string> wads;
      if (view != SAMPLESTART) wads.push_back(FREEDOOM);
      if (!WT_LoadGameData(MOX_BIN_DIR "/MOX.pk3", MOX_BIN_DIR "/MOXSAMPLE.DAT", error, wads)) return false;
      R_Init();
      // A step of the game's start-up the data loader leaves out.
      R_InitSpriteSystem();
      renderer = true;
    }
    P_SetupLevel(1, 1);
    DressThings();
    if (view == FREEDOOMWIDE) PlaceInWideOutdoorView(players[0]);
    loaded = view;
    return true;
  }
};

TRealViews& Views() {
  static TRealViews views;
  return views;
}

// Arguments: view, depth (0 8-bit, 1 32-bit), threaded.
void BM_RealView(benchmark::State& state) {
  TRealViews& v = Views();
  const auto view = static_cast<view_t>(state.range(0));
  const int32_t depth = static_cast<int32_t>(state.range(1));
  const bool threaded = state.range(2) != 0;
  if (view != SAMPLESTART && !std::ifstream(FREEDOOM)) return state.SkipWithError((FREEDOOM + " is not installed").c_str());
  if (!v.Load(view)) return state.SkipWithError(v.error.c_str());
  state.SetLabel(VIEWNAMES[view]);
  if (depth == 0) R_SetWallSceneView(FRAME1080_WIDTH, FRAME1080_HEIGHT, v.screen);
  else R_SetWallSceneView32(FRAME1080_WIDTH, FRAME1080_HEIGHT, v.screen, v.frame32, 0);
  usemultithread = threaded;
  R_SetRenderingFunctions();
  R_RenderPlayerFrame(&players[0]);  // the caches filled
  InstallTimedSteps();
  ResetTimedSteps();
  const auto start = Clock::now();
  for (auto _ : state) {
    R_RenderPlayerFrame(&players[0]);
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations());
  const double frame = std::chrono::duration<double>(Clock::now() - start).count() / frames;
  usemultithread = false;
  R_SetRenderingFunctions();
  const auto ms = [frames](double seconds) { return seconds * 1000.0 / frames; };
  state.counters["ms"] = frame * 1000.0;
  state.counters["memsets"] = frame / v.memset;
  state.counters["walk_ms"] = ms(TWalk::seconds);
  state.counters["planes_ms"] = ms(TPlanes::seconds);
  state.counters["spans_ms"] = ms(TSpans8::seconds + TSpans32::seconds);
  state.counters["wallwait_ms"] = ms(TWait8::seconds + TWait32::seconds);
  state.counters["masked_ms"] = ms(TMasked::seconds + TMaskedThreaded::seconds);
  state.counters["things"] = VisSpriteCount;
  const auto key = std::make_pair(static_cast<int32_t>(view), depth);
  if (!threaded) {
    v.single[key] = frame;
  } else if (const auto one = v.single.find(key); one != v.single.end()) {
    const double speedup = one->second / frame;
    state.counters["speedup"] = speedup;
    state.counters["serial"] = (1.0 / speedup - 1.0 / THREADS) / (1.0 - 1.0 / THREADS);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{FRAME1080_WIDTH} * FRAME1080_HEIGHT * 4);
}
BENCHMARK(BM_RealView)
    ->ArgsProduct({{FREEDOOMSTART, FREEDOOMWIDE, SAMPLESTART}, {0, 1}, {0, 1}})
    ->ArgNames({"view", "depth", "threaded"})
    ->UseRealTime();

BENCHMARK(BM_MemsetFrame1080);

}  // namespace
