// Loads a map made by a test builder for a benchmark: its WAD is written to a
// temporary folder, made the lump directory, the geometry and BSP lumps are
// read, the blockmap is built and the lines are grouped (the WAD file itself
// is removed at once; the directory keeps it open). Any level loaded before is
// freed first.
#pragma once

#include <cstdlib>
#include <string>

#include "../tests/world/map_builder.h"
#include "Base/c_print.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"
#include "world/p_blockmap.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"

inline void BenchLoadMap(const TMapBuilder& map) {
  const TPrintHook previous = PrintHook;
  PrintHook = [](const std::string&) {};
  static bool zone = false;
  if (!zone) Z_Init();
  zone = true;
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  char folder[] = "/tmp/bench_map.XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  const int32_t marker = map.Install(folder);
  P_LoadVertexes(marker + ML_VERTEXES);
  P_LoadSectors(marker + ML_SECTORS);
  P_LoadSideDefs(marker + ML_SIDEDEFS);
  P_LoadLineDefs(marker + ML_LINEDEFS);
  P_LoadBlockMap();
  P_LoadSubsectors(marker + ML_SSECTORS);
  P_LoadNodes(marker + ML_NODES);
  P_LoadSegs(marker + ML_SEGS);
  P_GroupLines();
  std::remove((std::string(folder) + "/" + map.name + ".wad").c_str());
  std::remove(folder);
  PrintHook = previous;
}
