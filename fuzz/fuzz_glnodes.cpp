// Feeds arbitrary bytes as the GL marker and the four GL_* lumps after a
// fixed small map: the marker lookup with its checksum text, the version
// from the magic words, the GL loaders (whatever the checksum says) and the
// sectors' triangulation from the loaded nodes. The input starts with five
// little-endian 16-bit lump lengths; the lumps follow in order, cut at the
// input's end. The first byte's low bits also pick the marker's name.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_stringlist.h"
#include "Base/z_zone.h"
#include "OPENGL/gl_sectorloops.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "world/nd_glmarkers.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "fuzz_mapwad.h"
#include "fuzz_quiet.h"

namespace {

struct TFuzzFatal : std::runtime_error {
  using std::runtime_error::runtime_error;
};
void ThrowFatal(const std::string& message) { throw TFuzzFatal(message); }

const std::string& ScratchFile() {
  static const std::string name = "/tmp/fuzz_glnodes." + std::to_string(getpid()) + ".wad";
  return name;
}

void LoadLevel() {
  const int32_t marker = W_GetNumForName("E1M1");
  const int32_t glmarker = marker + 11;
  ND_FindGLLevelMarker(marker);
  glx_GLNodesVersion = glx_GetGLNodesVersion(glmarker);
  P_LoadMapGeometry(marker, nullptr, glmarker);
  glx_PreprocessSectors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  I_FatalHandler = ThrowFatal;
  if (size < 10 || size > (1 << 20)) return 0;
  static bool zone = false;
  if (!zone) {
    Z_Init();
    zone = true;
  }

  TWadWriter wad;
  fuzzmap::WriteSquareMap(wad);
  const char* names[5] = {(data[0] & 1) ? "GL_LEVEL" : "GL_E1M1", "GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES"};
  fuzzmap::AddPrefixedLumps(wad, data, size, names, 5);
  if (!wad.SaveToFile(ScratchFile())) return 0;
  TDStringList files;
  files.Add(ScratchFile());
  W_InitMultipleFiles(files);

  try {
    LoadLevel();
  } catch (const TFuzzFatal&) {
  }
  glx_GLNodesVersion = 0;
  glx_SectorLoops = nullptr;
  Z_FreeTags(ZONE_LEVEL, 99);
  P_ClearLevelArrays();
  W_ShutDown();
  unlink(ScratchFile().c_str());
  return 0;
}
