// Arbitrary bytes as the briefing script of a two-room level, then 200 tics
// with fire toggling and a drawing every 50 tics, on screens sized exactly
// and a strip no write may leave. Every bad token only warns.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "fuzz_lumps.h"
#include "fuzz_screens.h"
#include "game/tz_briefing.h"
#include "render_soft/core/r_colormaps.h"
#include "resources/v_video.h"
#include "resources/w_aliases.h"
#include "world/g_flowstate.h"
#include "world/p_level.h"
#include "world/p_player.h"

namespace {

// Thrown in place of a fatal error, so that a fatal raised while a briefing loads, ticks or draws
// unwinds to the catch in the entry point and ends that input alone.
struct TFuzzFatal {};
[[noreturn]] void ThrowFatal(const std::string&) { throw TFuzzFatal{}; }

// The level: rooms (0..512) and (512..1024) x (0..256), a door between.
struct TLevel {
  // The lines point into this vector, and the global Vertexes does too, so it must neither grow
  // nor be copied elsewhere once the constructor is done.
  std::vector<vertex_t> vertices;
  sector_t sectors[2] = {};
  std::vector<line_t> lines;
  TLevel() {
    const int32_t corners[][4] = {{0, 0, 512, 0},       {512, 256, 0, 256},    {0, 256, 0, 0},     {512, 0, 512, 256},
                                  {512, 0, 1024, 0},    {1024, 0, 1024, 256},  {1024, 256, 512, 256}};
    for (sector_t& s : sectors) s.xmul = s.ymul = 1;
    sectors[1].gamesectorflags = 0x20;
    // Room for both ends of all seven lines, 14 vertices: a reallocation during the loop would
    // leave the Vertex1 and Vertex2 already stored dangling.
    vertices.reserve(std::size(corners) * 2);
    for (const auto& c : corners) {
      vertices.push_back({c[0] * 65536, c[1] * 65536, 0});
      vertices.push_back({c[2] * 65536, c[3] * 65536, 0});
      line_t line{};
      line.Vertex1 = &vertices[vertices.size() - 2];
      line.Vertex2 = &vertices.back();
      // The size before the push is the index of the line being built: 0 to 2 front on the first
      // room, 3 is the door with both rooms, 4 to 6 front on the second.
      const bool door = lines.size() == 3;
      line.FrontSector = &sectors[lines.size() < 3 ? 0 : 1];
      line.BackSector = door ? &sectors[0] : nullptr;
      line.flags = door ? ML_TWOSIDED : 0;
      lines.push_back(line);
    }
  }
};

// Built once, on the first input. The globals set here point into its members, so it has to
// outlive every later input.
struct TSetup {
  std::vector<std::vector<uint8_t>> screens8;
  std::vector<uint8_t> colormaps = std::vector<uint8_t>(32 * 256);
  TLevel level;
  TSetup() {
    PrintHook = fuzzlumps::Discard;
    I_FatalHandler = ThrowFatal;
    Z_Init();
    M_SetAllDefaults();
    pilotname = "ACE";
    screens8 = fuzzscreens::MakeScreens8(320, 200);
    // An opaque grey ramp: index 200 gives 0xFFC8C8C8.
    for (int32_t i = 0; i < 256; i++) Palette32[i] = 0xFF000000u | static_cast<uint32_t>(i) * 0x010101u;
    // The cast wraps at 256, so each of the 32 maps is the identity: entry 261 holds 5.
    for (size_t i = 0; i < colormaps.size(); i++) colormaps[i] = static_cast<uint8_t>(i);
    Colormaps = colormaps.data();
    RedColorIndex = 200;
    BlueColorIndex = 201;
    Vertexes = level.vertices.data();
    NumVertexes = static_cast<int32_t>(level.vertices.size());
    Sectors = level.sectors;
    NumSectors = 2;
    Lines = level.lines.data();
    NumLines = static_cast<int32_t>(level.lines.size());
    gameepisode = gamemap = 1;
    playeringame[0] = true;
  }
};

void InstallLumps(const uint8_t* data, size_t size) {
  W_ShutDown();
  const std::string alias = "BRIEF_11=MissionBrief[1][1]\r\n";
  fuzzlumps::AddLump("TARNOINF", alias.data(), alias.size());
  fuzzlumps::AddLump("BRIEF_11", data, size);
  // Counts up per name, from 30 for BACKIMG to 41 for PIC, so no two pictures share a value.
  uint8_t colour = 30;
  for (const char* name : {"BACKIMG", "brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl",
                           "brdr_br", "ANIM1", "ANIM2", "PIC"}) {
    const std::string picture = fuzzscreens::Pixel(colour++);
    fuzzlumps::AddLump(name, picture.data(), picture.size());
  }
  TZ_InitTarnoAlias();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TSetup setup;
  if (size > (1 << 16)) return 0;
  InstallLumps(data, size);
  // Clears what the previous input left in the player, so a result depends on its own bytes only.
  players[0] = {};
  try {
    if (TZ_LoadBriefing() > 0) {
      for (int32_t tic = 1; tic <= 200; tic++) {
        // Changes every three tics: up on 1 and 2, down on 3 to 5, up on 6 to 8, which gives the
        // briefing both presses and releases.
        players[0].cmd.buttons = (tic / 3) % 2 ? BT_ATTACK : 0;
        TZ_BriefingTicker();
        if (tic % 50 == 0) TZ_DrawBriefing();
      }
    }
  } catch (const TFuzzFatal&) {
    // A picture the script names that the directory lacks.
  }
  // Outside the try, so it also runs after a fatal error and pairs with the TZ_InitTarnoAlias of
  // each input.
  TZ_ShutDownTarnoAlias();
  return 0;
}
