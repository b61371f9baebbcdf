#include "scripting/ps_dlls.h"

#include <memory>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/m_wholefile.h"
#include "Base/platform/i_oslibrary.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "scripting/lang/pl_library.h"

bool ps_scriptlibraries = false;

namespace {

std::unique_ptr<TDStringList> dlls;  // upper-case file names, owning THandleClass

std::string Key(const std::string& name) { return UpperCaseAscii(FileNamePart(name)); }

THandleClass* Record(const std::string& key, int32_t& index) {
  index = dlls ? dlls->IndexOf(key) : -1;
  return index < 0 ? nullptr : static_cast<THandleClass*>(dlls->GetObject(index));
}

// The entry ranked by the game folders, else inside DLL or by its file name.
bool ReadArchiveLibrary(const std::string& name, std::vector<uint8_t>& data) {
  const TDStrings* folders = T_GameDirectoriesHook ? T_GameDirectoriesHook() : nullptr;
  auto stream = std::make_unique<TPakStream>(name, "", folders, 2);
  if (!stream->IsOpen()) stream = std::make_unique<TPakStream>(FileNamePart(name), "DLL", nullptr, 1);
  if (!stream->IsOpen()) return false;
  data.resize(static_cast<size_t>(stream->Size()));
  return data.empty() || stream->Read(data.data(), static_cast<int32_t>(data.size())) == stream->Size();
}

}  // namespace

void PS_InitDllList() { dlls = std::make_unique<TDStringList>(); }

void PS_ShutDownDllList() {
  if (!dlls) return;
  for (int32_t i = 0; i < dlls->GetCount(); ++i) delete dlls->GetObject(i);
  dlls.reset();
}

void* PS_PAKLoadDll(const std::string& name) {
  if (!dlls) return nullptr;
  const std::string key = Key(name);
  int32_t index;
  if (THandleClass* h = Record(key, index)) {
    ++h->LoadCount;
    return h->Module;
  }
  std::vector<uint8_t> data;
  if (!ReadArchiveLibrary(name, data)) return nullptr;
  // A fresh name per copy: a file a module was mapped from is never rewritten.
  static uint32_t copies = 0;
  const std::string path = I_NewTempFile(std::to_string(++copies) + "_" + FileNamePart(name));
  if (!M_WriteFile(path, data.data(), static_cast<int32_t>(data.size()))) return nullptr;
  // A path with a folder in it: the loader takes the file, never a search.
  void* module = I_OSOpenLibrary(path.find('/') == std::string::npos ? "./" + path : path);
  if (!module) return nullptr;
  auto* h = new THandleClass;
  h->Module = module;
  h->LoadCount = 1;
  h->TempFile = path;
  dlls->AddObject(key, h);
  return module;
}

bool PS_PAKUnLoadDll(const std::string& name) {
  int32_t index;
  THandleClass* h = Record(Key(name), index);
  if (!h) return false;
  if (h->LoadCount > 0) --h->LoadCount;
  else I_Warning("PS_PAKUnLoadDll(): Zero LoadCount on dll \"%s\"\r\n", (*dlls)[index]);
  if (h->LoadCount == 0) {
    I_OSCloseLibrary(h->Module);
    delete h;
    dlls->Delete(index);
  }
  return true;
}

const THandleClass* PS_FindDll(const std::string& name) {
  int32_t index;
  return Record(Key(name), index);
}

const TPLLibraryHost* PS_LibraryHost() {
  static const TPLLibraryHost host{PS_PAKLoadDll, PS_PAKUnLoadDll};
  return ps_scriptlibraries ? &host : nullptr;
}
