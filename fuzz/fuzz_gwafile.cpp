// Feeds arbitrary bytes to the GWA reader as a GWA file and runs its loaders
// on a fixed small map (one square room), then groups the lines.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadwriter.h"
#include "world/nd_gwafile.h"
#include "world/p_grouplines.h"
#include "world/p_level.h"
#include "world/p_maplumps.h"
#include "world/p_setup.h"

namespace {

void Discard(const std::string&) {}

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

void Put16(std::string& out, std::initializer_list<int32_t> values) {
  for (int32_t v : values) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
}

void PutName(std::string& out, const char* name) {
  std::string field(name);
  field.resize(8, '\0');
  out += field;
}

std::string Scratch(const char* ext) {
  return "/tmp/fuzz_gwafile." + std::to_string(getpid()) + ext;
}

// The square (0,0)-(256,256): four one-sided walls of sector 0.
void InstallMap() {
  std::string vertexes, lines, sides, sectors;
  Put16(vertexes, {0, 0, 256, 0, 256, 256, 0, 256});
  for (int i = 0; i < 4; i++) {
    Put16(lines, {i, (i + 1) % 4, 1, 0, 0, i, 0xFFFF});
    Put16(sides, {0, 0});
    PutName(sides, "-");
    PutName(sides, "-");
    PutName(sides, "-");
    Put16(sides, {0});
  }
  Put16(sectors, {0, 128});
  PutName(sectors, "FLOOR");
  PutName(sectors, "CEIL");
  Put16(sectors, {160, 0, 0});
  TWadWriter wad;
  wad.AddSeparator("E1M1");
  wad.AddString("THINGS", "");
  wad.AddString("LINEDEFS", lines);
  wad.AddString("SIDEDEFS", sides);
  wad.AddString("VERTEXES", vertexes);
  wad.AddString("SEGS", "");
  wad.AddString("SSECTORS", "");
  wad.AddString("NODES", "");
  wad.AddString("SECTORS", sectors);
  if (!wad.SaveToFile(Scratch(".wad"))) return;
  TDStringList files;
  files.Add(Scratch(".wad"));
  W_InitMultipleFiles(files);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = Discard;
  I_FatalHandler = ThrowFatal;
  if (size > (1 << 20)) return 0;
  static bool zone = false;
  if (!zone) {
    Z_Init();
    zone = true;
  }
  InstallMap();
  {
    std::ofstream out(Scratch(".gwa"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    TGWAFile gwa(Scratch(".gwa"));
    if (gwa.Valid()) {
      const int32_t marker = W_GetNumForName("E1M1");
      ND_LoadVertexes(marker + ML_VERTEXES, gwa);
      P_LoadSectors(marker + ML_SECTORS);
      P_LoadSideDefs(marker + ML_SIDEDEFS);
      P_LoadLineDefs(marker + ML_LINEDEFS);
      ND_LoadSubsectors(gwa);
      ND_LoadNodes(gwa);
      ND_LoadSegs(gwa);
      P_GroupLines();
    }
  } catch (const TFuzzFatal&) {
  }
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  unlink(Scratch(".wad").c_str());
  unlink(Scratch(".gwa").c_str());
  return 0;
}
