// Maps: the lumps of a small map with its nodes and the game's lumps, the GL
// nodes of the fuzz targets' square map (marker checksum from the engine's
// own sum), a GWA file of them, a text map and RMAP texts.
#include <unistd.h>

#include <cstdio>

#include "Base/m_format.h"
#include "corpus_out.h"
#include "fuzz_mapwad.h"
#include "resources/tz_levelwriter.h"
#include "resources/w_wadreader.h"
#include "world/gl_lumps.h"
#include "world/nd_glnodes.h"
#include "world/tarno_records.h"
#include "world/two_rooms.h"
#include "world/udmf_text.h"

namespace {

using TLumps = std::vector<std::pair<std::string, std::string>>;

// The WAD's lumps in order, read back by the engine's reader.
TLumps LumpsOf(TWadWriter& wad) {
  const std::string path = "/tmp/mox_corpus." + std::to_string(getpid()) + ".wad";
  TLumps lumps;
  if (!wad.SaveToFile(path)) return lumps;
  TWadReader reader;
  reader.OpenWadFile(path);
  for (int32_t i = 0; i < reader.NumEntries(); i++) {
    std::vector<uint8_t> data;
    reader.ReadEntry(i, data);
    lumps.emplace_back(reader.EntryName(i), CO_Text(data));
  }
  reader.Close();
  unlink(path.c_str());
  return lumps;
}

// The lengths, then the lumps: the input of the targets that cut theirs.
std::string Prefixed(const std::vector<std::string>& lumps) {
  std::string head, body;
  for (const std::string& lump : lumps) {
    head += CO_Lengths({lump.size()});
    body += lump;
  }
  return head + body;
}

// The map lumps after the marker, by name, with the game's lumps added.
std::string MapLumps(const TMapBuilder& map, bool gamelumps) {
  TWadWriter wad;
  map.Write(wad);
  const TLumps lumps = LumpsOf(wad);
  std::vector<std::string> bytes;
  for (size_t i = 1; i < lumps.size() && bytes.size() < 10; i++) bytes.push_back(lumps[i].second);
  bytes.resize(10);
  if (gamelumps) {
    bytes.push_back("SECTORID 0 XMUL 1 YMUL 1 SECTORFLAGS 0\r\nWALLID 0 WALLFLAGS 1 WALLHITPOINTS 20\r\n");
    bytes.push_back("");  // RTHINGS
    bytes.push_back("");  // RGRID: 80 KB, too large for a seed
    bytes.push_back("");  // RMAPGRID
    bytes.push_back(TarnoTable({TarnoAction(1, 0, 0, std::string(8, '\1')), TarnoAction(5)}));
    bytes.push_back(TarnoTable({TarnoTrigger({{0, 1}, {1, 0}})}));
  }
  return Prefixed(bytes);
}

// The square map's checksum as the level set-up computes it.
uint32_t SquareChecksum() {
  TWadWriter wad;
  fuzzmap::WriteSquareMap(wad);
  const std::string path = "/tmp/mox_corpus_sum." + std::to_string(getpid()) + ".wad";
  if (!wad.SaveToFile(path)) return 0;
  TDStringList files;
  files.Add(path);
  W_InitMultipleFiles(files);
  const uint32_t sum = ND_MapChecksum(W_GetNumForName("E1M1"));
  W_ShutDown();
  unlink(path.c_str());
  return sum;
}

// GL nodes of the square: its four walls as the one subsector's segs.
TGLLumps SquareGLLumps(int32_t version) {
  TGLLumps gl;
  gl.version = version;
  for (int32_t i = 0; i < 4; i++) gl.segs.push_back({i, (i + 1) % 4, i, 0});
  gl.subsectors = {{4, 0}};
  return gl;
}

void AddGLNodes(TCorpusOut& out) {
  const std::string named = FormatText("MAPNAME=E1M1\r\nCHECKSUM=0x%08x\r\n", SquareChecksum());
  for (int32_t version : {2, 5}) {
    const TGLLumps gl = SquareGLLumps(version);
    // The marker length's low bit picks the name: odd GL_LEVEL, even GL_E1M1.
    const std::string marker = named.size() % 2 == (version == 2 ? 1u : 0u) ? named : named + " ";
    out.Put("fuzz_glnodes", FormatText("square_v%d.bin", version),
            Prefixed({marker, gl.Vert(), gl.Segs(), gl.SSect(), gl.Nodes()}));
    TWadWriter gwa;
    gwa.AddString("GL_E1M1", marker);
    gwa.AddString("GL_VERT", gl.Vert());
    gwa.AddString("GL_SEGS", gl.Segs());
    gwa.AddString("GL_SSECT", gl.SSect());
    gwa.AddString("GL_NODES", gl.Nodes());
    out.Put("fuzz_gwafile", FormatText("e1m1_v%d.gwa", version), CO_WadBytes(gwa));
  }
}

}  // namespace

void CO_AddMaps(TCorpusOut& out) {
  TMapBuilder rooms = TwoRoomsWithNode({0, 128, "FLOOR", "CEIL", 200, 0, 0}, {16, 112, "NUKAGE1", "CEIL", 160, 9, 1});
  rooms.things = {{128, 128, 0, 1, 7}, {384, 128, 90, 2001, 7}};
  out.Put("fuzz_maplumps", "tworooms.bin", MapLumps(rooms, true));
  out.Put("fuzz_maplumps", "tworooms_plain.bin", MapLumps(rooms, false));
  out.Put("fuzz_udmf", "tworooms.txt", UDMFText(rooms));
  AddGLNodes(out);
  out.Put("fuzz_rmap", "sectors.txt",
          "SECTORID 0 XMUL 2 YMUL 2 XADD 64 YADD -32 SECTORFLAGS 4\r\n"
          "SECTORID 1 FLOORANGLE 10 20 FLOORSLOPE 1 2 3 4 CEILINGANGLE 0 5 CEILINGSLOPE 0 0 1 -128\r\n");
  out.Put("fuzz_rmap", "heights.txt",
          "SECTORID 1 HEIGHTNODESX 0 64 128 HEIGHTNODESY 0 64 128 FLOORHEIGHTS 0 8 16 CEILINGHEIGHTS 128 120 112\r\n"
          "WALLID 2 WALLFLAGS 3 WALLHITPOINTS 50 WALLTRIGGER 1 LINEBRIEFINGIGNORE\r\nSECTORID 1 YADD -4096\r\n");
}
