// ZIP, PK3 and PK4 archives in the entry table.
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "resources/pak_manager.h"
#include "resources/pak_stream.h"

// Fills the entry table from one ZIP: an entry keeps the file's index in the archive as its
// position, refused names leave gaps, and WADs inside are handed back in `wads`.
bool TPakManager::AddZip(std::string_view pakname, int32_t listindex,
                         std::vector<std::string>& wads) {
  auto* zip = new TZipFile(pakname);
  paks_.PutObject(listindex, zip);
  for (int32_t i = 0; i < zip->Count(); i++) {
    const std::string name = zip->GetFileName(i);
    if (PAK_RefusedDataName(name, pakname)) continue;
    AddEntry(i, 0, name, pakname, zip);
    if (ExtractExt(name) == ".WAD") wads.push_back(entries_.back().fullname);
  }
  return true;
}
