// The automap at 1920 x 1080 over a level of 10,000 lines (a grid of 70 x 70
// rooms of 64 units, each its own sector and subsector, every line seen):
// the textured floor fill on one slice and on every processor, against one
// memset of the frame; and the lines-only drawing of the same level.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "game/am_map.h"
#include "game/am_textured.h"
#include "game/d_event.h"
#include "render_soft/core/r_colormaps.h"
#include "render_soft/core/r_data_flats.h"
#include "resources/v_video.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_mobjrecord.h"
#include "world/p_player.h"

namespace {

constexpr int32_t WIDTH = 1920, HEIGHT = 1080;
constexpr int32_t ROOMS = 70, ROOMSIZE = 64;
// The grid takes 2 * 70 * 71 = 9940 lines, which leaves 60 of the 10,000 for the diagonals.
constexpr int32_t GRIDLINES = 2 * ROOMS * (ROOMS + 1), LINES = 10000;

// Owns the storage that the level, screen and colormap globals point into, so it has to outlive
// every drawing call. The constructor fills the vectors and sets the globals; the destructor
// detaches them again, because each benchmark call builds a scene of its own.
struct TAutomapScene {
  std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(WIDTH) * HEIGHT);
  std::vector<uint8_t> colormaps = std::vector<uint8_t>(32 * 256);
  std::vector<vertex_t> vertices;
  std::vector<sector_t> sectors = std::vector<sector_t>(ROOMS * ROOMS);
  std::vector<line_t> lines = std::vector<line_t>(LINES);
  std::vector<seg_t> segs;
  std::vector<subsector_t> subsectors = std::vector<subsector_t>(ROOMS * ROOMS);
  mobj_t ship{};

  TAutomapScene() {
    Z_Init();
    PrintHook = [](const std::string&) {};
    InstallLumps();
    // The product is cut to a byte and so repeats every 256 entries: entry 256 gives 1792, which
    // is 0 again. All 32 rows hold the same shuffle of the 256 colours.
    for (size_t i = 0; i < colormaps.size(); i++) colormaps[i] = static_cast<uint8_t>(i * 7);
    ActiveColormaps = colormaps.data();
    ActiveColormapsSize = static_cast<int32_t>(colormaps.size());
    ScreenWidth = WIDTH;
    ScreenHeight = HEIGHT;
    ScreenBuffers[0] = frame.data();
    BuildLevel();
    // Puts the ship at 70 * 64 / 2 = 2240 units on both axes, the middle of the map, in 16.16
    // fixed point.
    ship.x = ship.y = ROOMS * ROOMSIZE / 2 * 65536;
    ship.angle = ANG90;
    players[0].mo = &ship;
    playeringame[0] = true;
    gamescreen = GS_LEVEL;
    allowautomaprotate = false;
    I_DetectCPU();
    AM_InitTexturedMap();
    // The key events come last, when the level arrays, the player's ship and the game screen are
    // all in place for the automap to read.
    AM_HandleEvent(event_t{ev_keydown, 9, 0, 0});
    AM_HandleEvent(event_t{ev_keydown, key_am_gobigkey, 0, 0});
  }
  ~TAutomapScene() {
    automapmode = 0;
    AM_Close();
    AM_ShutDownTexturedMap();
    // The frame and the colormaps are members and go away with this object, so the globals must
    // not keep pointing at them.
    ScreenBuffers[0] = nullptr;
    ActiveColormaps = nullptr;
    P_ClearLevelArrays();
    R_FreeFlats();
    W_ShutDown();
  }

  static void InstallLumps() {
    TWadWriter wad;
    // The number is appended in decimal, so the names run from DOSSA048 to DOSSA057, eight
    // characters each.
    for (int32_t i = 0; i < 10; i++) wad.AddData("DOSSA0" + std::to_string(48 + i), "x", 1);
    wad.AddSeparator("F_START");
    for (int32_t f = 0; f < 4; f++) {
      std::string flat(4096, '\0');
      // The step between neighbouring bytes is 3, 4, 5 or 6 depending on the flat, so the four
      // floors differ in their pixels.
      for (size_t i = 0; i < flat.size(); i++) flat[i] = static_cast<char>(i * (f + 3));
      wad.AddData("FLAT" + std::to_string(f), flat.data(), static_cast<int32_t>(flat.size()));
    }
    wad.AddSeparator("F_END");
    // The process id keeps two runs at the same time from writing to one file.
    const std::string path = "/tmp/bench_automap." + std::to_string(getpid()) + ".wad";
    if (!wad.SaveToFile(path)) std::abort();
    TDStringList files;
    files.Add(path);
    W_InitMultipleFiles(files);
    unlink(path.c_str());
    R_InitFlatTable();
  }

  // A row has one vertex more than it has rooms, so Vertex(0, 1) is 71, not 70.
  int32_t Vertex(int32_t x, int32_t y) const { return y * (ROOMS + 1) + x; }
  // Lines 0.. run along x, then along y, then a diagonal across each of the
  // first rooms up to 10,000.
  line_t& Line(int32_t i, int32_t v1, int32_t v2) {
    line_t& l = lines[static_cast<size_t>(i)];
    l.Vertex1 = &vertices[static_cast<size_t>(v1)];
    l.Vertex2 = &vertices[static_cast<size_t>(v2)];
    l.flags = 0x100;
    return l;
  }
  void BuildLevel() {
    // All vertices are added before the first line is made: Line() stores addresses into this
    // vector, and a later push_back could move its contents.
    for (int32_t y = 0; y <= ROOMS; y++)
      for (int32_t x = 0; x <= ROOMS; x++) vertices.push_back({x * ROOMSIZE * 65536, y * ROOMSIZE * 65536, 0});
    for (int32_t i = 0; i < ROOMS * ROOMS; i++) {
      // Since 70 % 4 is 2, the pattern shifts from row to row: room (0, 0) has flat 0 and room (0,
      // 1), number 70, has flat 2. Neighbours along either axis never share a flat.
      sectors[static_cast<size_t>(i)].FloorPicture = static_cast<int16_t>(i % 4);
      // Light levels run from 96 to 255 and then start over.
      sectors[static_cast<size_t>(i)].LightLevel = static_cast<int16_t>(96 + i % 160);
    }
    int32_t n = 0;
    const auto room = [](int32_t x, int32_t y) { return y * ROOMS + x; };
    // Gives null for a room outside the grid, which is how the lines on the rim are told apart
    // below.
    const auto sectorat = [&](int32_t x, int32_t y) {
      return x >= 0 && y >= 0 && x < ROOMS && y < ROOMS ? &sectors[static_cast<size_t>(room(x, y))] : nullptr;
    };
    std::vector<int32_t> along(static_cast<size_t>((ROOMS + 1) * ROOMS)), up(along.size());
    for (int32_t y = 0; y <= ROOMS; y++)
      for (int32_t x = 0; x < ROOMS; x++) {
        line_t& l = Line(n, Vertex(x, y), Vertex(x + 1, y));
        // The front is the room at (x, y), or on the last row, y = 70, the room before it. Every
        // grid line thus has a front sector, and only those on the rim have no back sector.
        l.FrontSector = sectorat(x, y) ? sectorat(x, y) : sectorat(x, y - 1);
        l.BackSector = sectorat(x, y) ? sectorat(x, y - 1) : nullptr;
        // Remembers the line's number by its place, so that the subsectors can find their four
        // sides later.
        along[static_cast<size_t>(y * ROOMS + x)] = n++;
      }
    for (int32_t x = 0; x <= ROOMS; x++)
      for (int32_t y = 0; y < ROOMS; y++) {
        line_t& l = Line(n, Vertex(x, y), Vertex(x, y + 1));
        l.FrontSector = sectorat(x, y) ? sectorat(x, y) : sectorat(x - 1, y);
        l.BackSector = sectorat(x, y) ? sectorat(x - 1, y) : nullptr;
        // Indexed by x first, the other way round from along; the lookups for the right and left
        // sides depend on that.
        up[static_cast<size_t>(x * ROOMS + y)] = n++;
      }
    // Runs 60 times, with n from 9940 to 9999 and i from 0 to 59, so the diagonals stay within the
    // first row of rooms. They get no back sector and belong to no subsector.
    for (int32_t i = 0; n < LINES; i++) Line(n++, Vertex(i, 0), Vertex(i + 1, 1)).FrontSector = sectorat(i, 0);
    for (int32_t y = 0; y < ROOMS; y++)
      for (int32_t x = 0; x < ROOMS; x++) {
        subsector_t& ss = subsectors[static_cast<size_t>(room(x, y))];
        ss.Sector = sectorat(x, y);
        // Taken before the room's own segs are added: room (1, 0) starts at seg 4.
        ss.firstline = static_cast<int32_t>(segs.size());
        ss.numlines = 4;
        // The first corner is repeated at the end, so that corners[k + 1] closes the loop for the
        // fourth side.
        const int32_t corners[5] = {Vertex(x, y), Vertex(x + 1, y), Vertex(x + 1, y + 1), Vertex(x, y + 1),
                                    Vertex(x, y)};
        // Same order as the corners: the side at y, the one at x + 1, the one at y + 1 and the one
        // at x.
        const int32_t sides[4] = {along[static_cast<size_t>(y * ROOMS + x)],
                                  up[static_cast<size_t>((x + 1) * ROOMS + y)],
                                  along[static_cast<size_t>((y + 1) * ROOMS + x)], up[static_cast<size_t>(x * ROOMS + y)]};
        for (int32_t k = 0; k < 4; k++) {
          seg_t seg{};
          // Segs go round the room in one direction, so the third and fourth run against the
          // direction of their lines.
          seg.Vertex1 = &vertices[static_cast<size_t>(corners[k])];
          seg.Vertex2 = &vertices[static_cast<size_t>(corners[k + 1])];
          seg.linedef = &lines[static_cast<size_t>(sides[k])];
          segs.push_back(seg);
        }
      }
    // The globals are set only now, when no vector grows any more and the addresses stay valid.
    Vertexes = vertices.data();
    NumVertexes = static_cast<int32_t>(vertices.size());
    Sectors = sectors.data();
    NumSectors = static_cast<int32_t>(sectors.size());
    Lines = lines.data();
    NumLines = LINES;
    Segs = segs.data();
    NumSegs = static_cast<int32_t>(segs.size());
    Subsectors = subsectors.data();
    NumSubsectors = static_cast<int32_t>(subsectors.size());
  }
};

// Line() doesn't check its index. With 71 rooms a side the grid would need 2 * 71 * 72 = 10,224
// lines and write past the end of the vector.
static_assert(GRIDLINES <= LINES);

void Fill(benchmark::State& state, int32_t slices) {
  TAutomapScene scene;
  AM_SelectTexturedWriter();
  for (auto _ : state) {
    AM_DrawTexturedSlices(slices);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scene.frame.size()));
}

void BM_TexturedFillOneSlice(benchmark::State& state) { Fill(state, 1); }

// Asks for at least two slices even on a single processor, and for no more than 14: 32 processors
// still give 14.
void BM_TexturedFillAllCPUs(benchmark::State& state) { Fill(state, std::clamp(I_GetNumCPUs(), 2, 14)); }

// The baseline: the frame written once.
void BM_MemsetFrame(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT);
  for (auto _ : state) {
    std::memset(frame.data(), static_cast<int>(state.iterations() & 255), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}

void BM_LinesOnly(benchmark::State& state) {
  TAutomapScene scene;
  // Changed only after the scene is built, and set back below because the flag is global and
  // outlives this benchmark.
  texturedautomap = false;
  for (auto _ : state) {
    AM_DrawMap();
    benchmark::ClobberMemory();
  }
  texturedautomap = true;
  state.SetItemsProcessed(state.iterations() * LINES);
}

}  // namespace

BENCHMARK(BM_MemsetFrame);
BENCHMARK(BM_TexturedFillOneSlice)->Unit(benchmark::kMillisecond);
// Measured by the wall clock, since the CPU time of the main thread would leave out work done on
// other threads.
BENCHMARK(BM_TexturedFillAllCPUs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinesOnly)->Unit(benchmark::kMillisecond);
