// Feeds arbitrary bytes as the GL marker and the four GL_* lumps after a
// fixed small map: the marker lookup with its checksum text, the version
// from the magic words, the GL loaders (whatever the checksum says) and the
// sectors' triangulation from the loaded nodes. The input starts with five
// little-endian 16-bit lump lengths; the lumps follow in order, cut at the
// input's end. The first byte's low bits also pick the marker's name.
// Fatal errors are expected outcomes; crashes and sanitizer reports are not.

#include <cstddef>
#include <cstdint>
#include <string>

#include "OPENGL/gl_sectorloops.h"
#include "resources/w_wad.h"
#include "world/nd_glmarkers.h"
#include "world/nd_gwafile.h"
#include "world/p_level.h"
#include "world/p_setup.h"
#include "fuzz_mapwad.h"

namespace {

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
  if (!fuzzmap::Begin(size, 10, 1 << 20)) return 0;

  TWadWriter wad;
  fuzzmap::WriteSquareMap(wad);
  const char* names[5] = {(data[0] & 1) ? "GL_LEVEL" : "GL_E1M1", "GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES"};
  fuzzmap::AddPrefixedLumps(wad, data, size, names, 5);
  fuzzmap::LoadFromWad(wad, "fuzz_glnodes", LoadLevel);
  glx_GLNodesVersion = 0;
  glx_SectorLoops = nullptr;
  return 0;
}
