// Feeds arbitrary bytes to the map loaders as the sixteen lumps after a map
// marker and runs the whole load: records, blockmap, grouping, snapping,
// things, the game lumps and the point-in-subsector matrix. The input starts
// with sixteen little-endian 16-bit lump lengths; the lumps follow in order,
// cut at the input's end.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.

#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_gamelumps.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"
#include "world/r_geometry.h"
#include "world/r_matrix.h"
#include "fuzz_mapwad.h"

namespace {


const char* const kLumpNames[16] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
                                    "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "RMAP",     "RTHINGS",
                                    "RGRID",  "RMAPGRID", "RACTION",  "RTRIGGER"};

void LoadLevel() {
  const int32_t marker = W_GetNumForName("E1M1");
  P_LoadMapGeometry(marker, nullptr);
  P_RemoveSlimeTrails();
  P_LoadThings(marker + ML_THINGS, P_GetGameLump(marker + ML_RTHINGS, "RTHINGS"));
  P_LoadGrid(P_GetGameLump(marker + ML_RGRID, "RGRID"));
  P_LoadMapGrid(P_GetGameLump(marker + ML_RMAPGRID, "RMAPGRID"));
  P_LoadTarnoSprites(P_GetGameLump(marker + ML_RACTION, "RACTION"));
  P_LoadTarnoTriggers(P_GetGameLump(marker + ML_RTRIGGER, "RTRIGGER"));
  // The matrix runs the descent at every cell corner; then a few lookups
  // at the vertices, inside the grid and beyond it.
  R_PrecalcPointInSubSector();
  for (int32_t i = 0; i < NumVertexes && i < 64; i++) {
    R_PointInSubSector(Vertexes[i].x, Vertexes[i].y);
    R_PointInSubSector(Vertexes[i].x + 0x12345, Vertexes[i].y - 0x54321);
  }
  R_PointInSubSector(INT32_MIN, INT32_MAX);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzzmap::Begin(size, 32, 1 << 20)) return 0;

  TWadWriter wad;
  wad.AddSeparator("E1M1");
  fuzzmap::AddPrefixedLumps(wad, data, size, kLumpNames, 16);
  fuzzmap::LoadFromWad(wad, "fuzz_maplumps", LoadLevel);
  return 0;
}
