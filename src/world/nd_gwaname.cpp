/*
 * Names, finds and builds the cached GL node files of maps. A request derives the file path from
 * the map's name and checksum and returns an existing file as it is; otherwise the map's lumps are
 * written to a temporary WAD and the outside builder is run on it. With the checksum in the name,
 * a map whose vertices or lines changed normally gets a new file instead of a stale one. A cached
 * file's content is not looked at here, so a caller that finds it unusable has to ask for the
 * rebuild.
 */
#include <zlib.h>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_execprogram.h"
#include "Base/m_argv.h"
#include "Base/m_files.h"
#include "Base/m_format.h"
#include "Base/m_paths.h"
#include "Base/platform/i_process.h"
#include "Base/z_zone.h"
#include "resources/i_tmpfiles.h"
#include "resources/w_names.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/nd_glnodes.h"

TProgramRunner ND_ProgramRunner = I_ExecProgram;
std::string ND_GLBSPProgram = "glbsp";

namespace {

constexpr int32_t MAPLUMPS_AFTER_MARKER = 10;

uLong AddLump(uLong sum, int32_t lump) {
  const int32_t size = W_LumpLength(lump);
  const void* data = W_CacheLumpNum(lump, ZONE_CACHE);
  if (size > 0 && data) sum = adler32(sum, static_cast<const Bytef*>(data), static_cast<uInt>(size));
  return sum;
}

// The marker and the lumps after it, as many as the directory holds.
bool WriteMapInput(int32_t marker, const std::string& path) {
  TWadWriter writer;
  // Up to 11 lumps are written, the marker included; near the end of the directory the smaller
  // bound keeps the loop from running past it.
  const int32_t last = std::min(W_NumLumps() - 1, marker + MAPLUMPS_AFTER_MARKER);
  for (int32_t lump = marker; lump <= last; lump++) {
    std::vector<uint8_t> data(static_cast<size_t>(std::max(W_LumpLength(lump), 0)));
    if (!data.empty()) W_ReadLump(lump, data.data());
    writer.AddData(char8tostring(W_GetNameForNum(lump)), data.data(), static_cast<int32_t>(data.size()));
  }
  return writer.SaveToFile(path);
}

// "<map>_<checksum>": the GWA file's name and its builder input's, less the
// extension; "" when the map's lumps lie past the directory.
std::string GWAStem(std::string_view mapname) {
  const uint32_t sum = ND_MapChecksum(W_GetNumForName(mapname));
  // Leading zeros keep the sum at eight digits: E1M1 with sum 0x1a2b gives E1M1_00001a2b.
  return sum == 0 ? "" : std::string(mapname) + "_" + FormatText("%08x", sum);
}

std::string CachePath(const std::string& stem) {
  // The folder is made even when only a path is asked for, so that it is there when the builder
  // writes its output.
  MakeDirs(M_CDROMPath("DATA/BSP"));
  return ExpandFullPath(M_CDROMPath("DATA/BSP/" + stem + ".gwa"));
}

}  // namespace

uint32_t ND_MapChecksum(int32_t marker) {
  if (marker < 0 || marker + 4 >= W_NumLumps()) return 0;
  // Adler-32 starts at 1, so two empty lumps give 1 and not the 0 that means failure. The sum
  // depends on the order of the lumps: swapping the two calls would change the cached names and
  // break the match with the markers' checksums.
  uLong sum = adler32(0L, Z_NULL, 0);
  sum = AddLump(sum, marker + 4);
  sum = AddLump(sum, marker + 2);
  return static_cast<uint32_t>(sum);
}

std::string ND_MissingNodeBuilder() { return I_FindProgram(ND_GLBSPProgram).empty() ? ND_GLBSPProgram : ""; }

bool glx_BuildNodes(const std::string& input, const std::string& output) {
  const std::string program = I_FindProgram(ND_GLBSPProgram);
  if (program.empty()) {
    I_Warning("glx_BuildNodes(): Failed to allocate glbsp program.\r\n");
    return false;
  }
  ConsolePrintf("\r\n  glx_BuildNodes: Building GL-Friendly nodes for %s\r\n", input);
  // A builder that fails may still end normally: its output decides.
  const bool ran = ND_ProgramRunner({program, input, "-q", "-xp", "-o", output}, false);
  ConsolePrint("\r\n");
  const bool built = ran && IsFile(output);
  if (!built) I_Warning("glx_BuildNodes(): Failed to build GL-Friendly nodes for %s\r\n", input);
  return built;
}

std::string ND_GWAFilePath(std::string_view mapname) {
  const std::string stem = GWAStem(mapname);
  return stem.empty() ? "" : CachePath(stem);
}

std::string ND_WadGWAFilePath(std::string_view wad) {
  // Two WADs of one name in two folders are two files: the full path names it.
  const std::string full = ExpandFullPath(wad);
  const uLong sum = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(full.data()),
                          static_cast<uInt>(full.size()));
  std::string base = FileNamePart(full);
  // Only the last extension goes: my.map.wad gives my.map. A name without a dot is kept whole, as
  // rfind then returns npos.
  base = base.substr(0, base.rfind('.'));
  return CachePath(base + "-" + FormatText("%08x", static_cast<uint32_t>(sum)));
}

std::string ND_GetGWAFileName(std::string_view mapname, bool* built) {
  // Cleared first so that every early return reports no build.
  if (built) *built = false;
  const std::string stem = GWAStem(mapname);
  if (stem.empty()) return "";
  const std::string gwa = CachePath(stem);
  if (IsFile(gwa)) return gwa;
  const std::string input = I_NewTempFile(stem + ".wad");
  if (!WriteMapInput(W_GetNumForName(mapname), input)) return "";
  if (!glx_BuildNodes(input, gwa)) return "";
  if (built) *built = true;
  return gwa;
}

std::string ND_RebuildGWAFile(std::string_view mapname, const std::string& cached) {
  I_Warning("ND_RebuildGWAFile(): %s does not load: building it again\r\n", cached);
  // The old file must go first, or ND_GetGWAFileName would find it and return it again instead of
  // building.
  DeleteFileIfExists(cached);
  return ND_GetGWAFileName(mapname);
}
