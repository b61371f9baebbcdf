// What the map fuzz targets share: lumps cut from an input that starts with
// their 16-bit lengths, and the fixed small map some of them load: the square
// (0,0)-(256,256), four one-sided walls of sector 0 running clockwise, one
// subsector of their four segs, no nodes, and the first player's start in the
// middle.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_maplumps.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/p_level.h"
#include "fuzz_quiet.h"

namespace fuzzmap {

// A fatal error ends the input's run, not the fuzzer.
struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
inline void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

// Quiet, fatal errors thrown, the zone made on the first input; false for
// an input outside least..most bytes.
inline bool Begin(size_t size, size_t least, size_t most) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size < least || size > most) return false;
  static bool zone = false;
  if (!zone) {
    Z_Init();
    zone = true;
  }
  return true;
}

// The WAD as the only file under a scratch name of the process, load() run
// with fatal errors caught, then the level's memory and the file gone.
template <class Load>
void LoadFromWad(TWadWriter& wad, const char* scratchname, Load load) {
  const std::string path = std::string("/tmp/") + scratchname + "." + std::to_string(getpid()) + ".wad";
  if (!wad.SaveToFile(path)) return;
  TDStringList files;
  files.Add(path);
  W_InitMultipleFiles(files);
  try {
    load();
  } catch (const TFuzzFatal&) {
  }
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  unlink(path.c_str());
}

template <class T>
void AddLump(TWadWriter& wad, const char* name, const std::vector<T>& records) {
  const std::vector<uint8_t> bytes = W_MapLumpBytes(records);
  wad.AddData(name, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The input's lumps under the given names: count little-endian 16-bit
// lengths, then the lumps in order, cut at the input's end. The caller has
// checked that the lengths are there.
inline void AddPrefixedLumps(TWadWriter& wad, const uint8_t* data, size_t size, const char* const* names,
                             int count) {
  size_t at = 2 * static_cast<size_t>(count);
  for (int i = 0; i < count; i++) {
    const size_t want = data[2 * i] | data[2 * i + 1] << 8;
    const size_t take = want < size - at ? want : size - at;
    wad.AddData(names[i], data + at, static_cast<int32_t>(take));
    at += take;
  }
}

// The marker and the map's ten lumps.
inline void WriteSquareMap(TWadWriter& wad) {
  std::vector<wadlinedef_t> lines;
  std::vector<wadsidedef_t> sides;
  std::vector<wadseg_t> segs;
  for (uint16_t i = 0; i < 4; i++) {
    const auto next = static_cast<uint16_t>((i + 1) % 4);
    lines.push_back({i, next, 1, 0, 0, {i, 0xFFFF}});
    sides.push_back({0, 0, "-", "-", "-", 0});
    segs.push_back({i, next, 0, i, 0, 0});
  }
  wad.AddSeparator("E1M1");
  AddLump(wad, "THINGS", std::vector<wadthing_t>{{128, 128, 0, 1, 7}});
  AddLump(wad, "LINEDEFS", lines);
  AddLump(wad, "SIDEDEFS", sides);
  AddLump(wad, "VERTEXES", std::vector<wadvertex_t>{{0, 0}, {0, 256}, {256, 256}, {256, 0}});
  AddLump(wad, "SEGS", segs);
  AddLump(wad, "SSECTORS", std::vector<wadsubsector_t>{{4, 0}});
  wad.AddString("NODES", "");
  AddLump(wad, "SECTORS", std::vector<wadsector_t>{{0, 128, "FLOOR", "CEIL", 160, 0, 0}});
  wad.AddString("REJECT", "");
  wad.AddString("BLOCKMAP", "");
}

}  // namespace fuzzmap
