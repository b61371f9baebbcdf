// Real lumps for the seeds: Debian's freedoom WADs, read by the engine's own
// WAD reader.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "corpus_out.h"
#include "resources/w_wadreader.h"

namespace {

// Lookups try these in order, so a lump name found in both WADs comes from freedoom2.wad.
const char* const kWads[] = {"/usr/share/games/doom/freedoom2.wad", "/usr/share/games/doom/freedoom1.wad"};

std::vector<std::unique_ptr<TWadReader>>& Readers() {
  // Built on the first call and kept for the rest of the run, so later lookups reuse the opened
  // readers; a WAD that doesn't exist is skipped.
  static std::vector<std::unique_ptr<TWadReader>> readers = [] {
    std::vector<std::unique_ptr<TWadReader>> made;
    for (const char* path : kWads) {
      if (!std::filesystem::exists(path)) continue;
      made.push_back(std::make_unique<TWadReader>());
      made.back()->OpenWadFile(path);
    }
    return made;
  }();
  return readers;
}

}  // namespace

std::string CO_FreedoomLump(std::string_view name, size_t most) {
  std::vector<uint8_t> data;
  // An empty lump counts as not found, and the search moves on to the next WAD.
  for (auto& reader : Readers())
    if (reader->ReadEntryByName(name, data) && !data.empty()) {
      // Cuts but never pads: with most = 512, a 4096-byte lump keeps its first 512 bytes.
      if (data.size() > most) data.resize(most);
      return CO_Text(data);
    }
  std::fprintf(stderr, "mox_corpus: no lump %s in the freedoom WADs (Debian's package freedoom)\n",
               std::string(name).c_str());
  return {};
}
