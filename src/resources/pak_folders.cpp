#include "Base/m_files.h"
#include "resources/pak_manager.h"

void TPakManager::AddFolder(std::string_view folder) {
  static const char* const patterns[] = {"*.PAK", "*.PK3", "*.PK4", "*.WAD"};
  const std::string base = std::string(folder) + "\\";
  for (const char* pattern : patterns) {
    // The listing is sorted, so the order of entries does not depend on the file system.
    const auto files = ListMatchingFiles(base + pattern);
    for (int32_t i = 0; i < files->Count(); i++) AddFile(base + (*files)[i]);
  }
}
