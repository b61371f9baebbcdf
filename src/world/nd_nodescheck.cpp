// Maps without their ten lumps in the standard order get a complete WAD.
#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "Base/platform/i_process.h"
#include "resources/i_tmpfiles.h"
#include "resources/m_crc32.h"
#include "resources/w_addfile.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/nd_glnodes.h"

namespace {

// The enumerators follow the standard lump order, so lump k belongs at marker + 1 + k; kNames must
// keep the same order.
enum { THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP, MAPLUMPS };
const char* const kNames[MAPLUMPS] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                      "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
// A map is refused when one of these is missing. The remaining five are optional and go into the
// built WAD as empty lumps.
constexpr int kCritical[] = {THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SECTORS};

// A negative number or a lump of no length still adds an entry, with no data, so the writer's lump
// order stays complete.
void AddLump(TWadWriter& writer, const char* name, int32_t lump) {
  std::vector<uint8_t> data(lump >= 0 ? static_cast<size_t>(std::max(W_LumpLength(lump), 0)) : 0);
  if (!data.empty()) W_ReadLump(lump, data.data());
  writer.AddData(name, data.data(), static_cast<int32_t>(data.size()));
}

}  // namespace

bool ND_NodesCheck(std::string_view mapname) {
  const int32_t marker = W_GetNumForName(mapname);
  const int32_t after = W_NumLumps() - 1 - marker;
  if (after <= 0) return false;

  // Lump numbers of the first lump of each name, -1 when not found.
  int32_t found[MAPLUMPS];
  std::fill(std::begin(found), std::end(found), -1);
  const bool full = after >= 9;
  // With 12 lumps after the marker the first 10 are searched, with 9 all 9, with 7 just the first
  // 5 and for the critical names alone. With fewer than 5 nothing is searched, and the map fails
  // as missing its data.
  const int32_t searched = full ? std::min(after, 10) : after >= 5 ? 5 : 0;
  for (int32_t k = 0; k < MAPLUMPS; k++) {
    if (!full && std::find(std::begin(kCritical), std::end(kCritical), k) == std::end(kCritical)) continue;
    // The search ends at the first match, so a repeated name later in the range is ignored.
    for (int32_t p = 1; p <= searched && found[k] < 0; p++)
      if (char8tostring(W_GetNameForNum(marker + p)) == kNames[k]) found[k] = marker + p;
  }
  bool standard = true;
  for (int32_t k = 0; k < MAPLUMPS; k++) standard = standard && found[k] == marker + 1 + k;
  if (standard) return true;
  for (int k : kCritical)
    if (found[k] < 0) {
      I_Warning("ND_NodesCheck(): Missing critical map data to play the map\r\n");
      return false;
    }

  // The checksums tie the file name to the map's content: a change in one of these four lumps
  // gives another name and so a new build.
  const std::string stem = std::string(mapname) + "_" + M_CRC32Lump(found[LINEDEFS]) + "_" +
                           M_CRC32Lump(found[SIDEDEFS]) + "_" + M_CRC32Lump(found[VERTEXES]) + "_" +
                           M_CRC32Lump(found[SECTORS]);
  MakeDirs(M_CDROMPath("DATA/WADS"));
  const std::string wad = ExpandFullPath(M_CDROMPath("DATA/WADS/" + stem + ".wad"));
  if (IsFile(wad)) {
    W_RuntimeLoad(wad, false);
    return true;
  }

  const std::string input = ExpandFullPath(M_CDROMPath("DATA/WADS/" + stem + ".out"));
  TWadWriter writer;
  writer.AddSeparator(UpperCaseAscii(mapname));
  for (int32_t k = 0; k < MAPLUMPS; k++) {
    const bool withdata = std::find(std::begin(kCritical), std::end(kCritical), k) != std::end(kCritical);
    AddLump(writer, kNames[k], withdata ? found[k] : -1);
  }
  // From here on failures still return true: the critical lumps exist, just without a built WAD
  // loaded.
  if (!writer.SaveToFile(input)) return true;
  I_DeclareTempFile(input);

  const std::string program = I_FindProgram(ND_GLBSPProgram);
  if (program.empty()) {
    I_Warning("ND_NodesCheck(): Failed to allocate glbsp program.\r\n");
    return true;
  }
  ConsolePrintf("\r\n  ND_NodesCheck: Building GL-Friendly nodes for %s\r\n", mapname);
  const bool ran = ND_ProgramRunner({program, input, "-o", wad}, false);
  ConsolePrint("\r\n");
  // Success needs the output file as well as a completed run, since the load reads that file.
  if (ran && IsFile(wad)) W_RuntimeLoad(wad, false);
  else I_Warning("ND_NodesCheck(): Failed to build GL-Friendly nodes for %s\r\n", input);
  return true;
}
