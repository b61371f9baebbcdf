// The archive file system as the source of the preprocessor's included texts.
#include "Base/sc_preprocess.h"
#include "resources/pak_manager.h"

namespace {

bool IncludeExists(std::string_view name) {
  return pakmanager && pakmanager->FindAll(name)->Count() > 0;
}

std::string ReadInclude(std::string_view name, bool all) {
  return all ? PAK_ReadAllFilesAsText(name) : PAK_ReadFileAsText(name);
}

}  // namespace

void PAK_SetIncludeSource() {
  SC_IncludeRefused = PAK_RefusedDataName;
  SC_IncludeExists = IncludeExists;
  SC_ReadInclude = ReadInclude;
}
