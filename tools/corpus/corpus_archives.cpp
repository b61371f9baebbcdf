// Archives: WAD files of lumps and namespace markers from the engine's WAD
// writer, and PACK, WAD2 and ZIP archives (stored and deflated entries) from
// the tests' archive writers.
#include "corpus_out.h"
#include "resources/pak_fixtures.h"
#include "resources/w_wadwriter.h"

namespace {

// Lumps in and out of the sprite and flat namespaces, a map marker and text.
std::string SmallWad(const std::string& sprite, const std::string& flat) {
  TWadWriter wad;
  wad.AddString("DEHACKED", "Patch File for DeHackEd v3.0\r\n");
  wad.AddSeparator("S_START");
  wad.AddString("SHIPA1", sprite);
  wad.AddString("SHIPB1", sprite);
  wad.AddSeparator("S_END");
  wad.AddSeparator("F_START");
  wad.AddString("NUKAGE1", flat);
  wad.AddSeparator("F_END");
  wad.AddSeparator("E1M1");
  wad.AddString("THINGS", std::string(10, '\0'));
  wad.AddString("SNDINFO", "tarno/SndLaser SNDLASER\r\n");
  return CO_WadBytes(wad);
}

}  // namespace

void CO_AddArchives(TCorpusOut& out) {
  const std::string sprite = CO_FreedoomLump("STKEYS0"), flat = CO_FreedoomLump("NUKAGE1", 512);
  const std::string wad = SmallWad(sprite, flat);
  for (const char* target : {"fuzz_addfile", "fuzz_wadreader", "fuzz_pak"}) out.Put(target, "small.wad", wad);
  const std::vector<pakfix::TItem> items = {{"actors/TARNODEF", "ACTOR Crate 2001 { Health 20 }\r\n"},
                                            {"sprites/SHIPA1.lmp", sprite},
                                            {"SNDINFO.txt", "tarno/SndLaser SNDLASER\r\n"}};
  out.Put("fuzz_pak", "small.pak", pakfix::PackBytes(items));
  out.Put("fuzz_pak", "small.wad2", pakfix::Wad2Bytes(items));
  std::vector<pakfix::TZipItem> zipped;
  for (size_t i = 0; i < items.size(); i++) zipped.push_back({items[i].name, items[i].data, i != 1});
  const std::string zip = pakfix::ZipBytes(zipped);
  out.Put("fuzz_pak", "small.pk3", zip);
  out.Put("fuzz_zip", "small.zip", zip);
  zipped[0].descriptor = true;
  out.Put("fuzz_zip", "descriptor.zip", pakfix::ZipBytes(zipped));
}
