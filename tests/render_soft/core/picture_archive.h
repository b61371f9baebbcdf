// External pictures for the renderer's tests: the archive file system and the
// picture formats started, and a PAK of the given files added, so that
// pictures are found by name. T_ShutDown and PAK_ShutDown end it.
#pragma once

#include <string>
#include <vector>

#include "../../resources/pak_fixtures.h"
#include "resources/pak_manager.h"
#include "resources/t_manager.h"

inline bool R_AddPictureArchive(const std::string& path, const std::vector<pakfix::TItem>& items) {
  PAK_InitFileSystem();
  T_Init();
  pakfix::WriteFile(path, pakfix::PackBytes(items));
  return pakmanager->AddFile(path);
}
