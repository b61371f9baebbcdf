// Feeds arbitrary text to the RMAP reader over a small loaded level: ids out
// of range, bad numbers and odd slopes must neither write outside the arrays
// nor trap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "world/p_level.h"
#include "world/p_rmap.h"
#include "fuzz_quiet.h"

namespace {


vertex_t vertexes[3] = {{0, 0, 0}, {128 << 16, 0, 0}, {0, 128 << 16, 0}};
sector_t sectors[2];
line_t lines[3];
line_t* sectorlines[3] = {&lines[0], &lines[1], &lines[2]};

void ResetLevel() {
  for (sector_t& s : sectors) {
    s = sector_t{};
    s.xmul = s.ymul = 1;
    s.linecount = 3;
    s.lines = sectorlines;
  }
  for (int32_t i = 0; i < 3; i++) {
    lines[i] = line_t{};
    lines[i].Vertex1 = &vertexes[i];
    lines[i].Vertex2 = &vertexes[(i + 1) % 3];
    lines[i].FrontSector = &sectors[0];
  }
  Sectors = sectors;
  NumSectors = 2;
  Lines = lines;
  NumLines = 3;
  GameCoordinateWrap = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 14)) return 0;
  ResetLevel();
  P_ParseRMAP(std::string_view(reinterpret_cast<const char*>(data), size));
  TZ_GameToMapX(static_cast<int32_t>(size) * 997);
  TZ_GameToMapY(static_cast<int32_t>(size) * 997, -static_cast<int32_t>(size));
  Sectors = nullptr;
  NumSectors = 0;
  Lines = nullptr;
  NumLines = 0;
  return 0;
}
