/*
 * Loads native libraries out of the archives and counts their users. A load looks the file name up
 * in one shared registry; on a miss it reads the archive entry, has one of two copiers write and
 * open a temporary file, and records the module. Each further load raises the count, and the
 * unload that brings it to zero closes the module and drops the record. PS_InitDllList must come
 * first, since without the list every load gives nullptr.
 */
#include "scripting/ps_dlls.h"

#include <memory>
#include <string>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_paths.h"
#include "Base/m_stringlist.h"
#include "Base/m_strings.h"
#include "Base/m_wholefile.h"
#include "Base/platform/i_osfiles.h"
#include "Base/platform/i_oslibrary.h"
#include "resources/i_tmpfiles.h"
#include "resources/pak_stream.h"
#include "resources/t_manager.h"
#include "scripting/lang/pl_library.h"

bool ps_scriptlibraries = false;

namespace {

std::unique_ptr<TDStringList> dlls;  // upper-case file names, owning THandleClass

// The folder is dropped and case is ignored, so a/foo.so and b/FOO.SO share one record: the second
// load gets the module of the first.
std::string Key(const std::string& name) { return UpperCaseAscii(FileNamePart(name)); }

// Sets index to -1 and returns nullptr both for an unknown name and when there is no list.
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
  // An empty entry succeeds without a read; a short read fails.
  return data.empty() || stream->Read(data.data(), static_cast<int32_t>(data.size())) == stream->Size();
}

// A path with a folder in it: the loader takes the file, never a search.
std::string LoaderPath(const std::string& path) { return path.find('/') == std::string::npos ? "./" + path : path; }

// A copy kept until shut-down, under a fresh name: a file a module was
// mapped from is never rewritten.
void* LoadKeptCopy(const std::string& name, const std::vector<uint8_t>& data, std::string& tempfile) {
  // The number goes up with each copy, so a library loaded again after an unload gets another file
  // name.
  static uint32_t copies = 0;
  const std::string path = I_NewTempFile(std::to_string(++copies) + "_" + FileNamePart(name));
  if (!M_WriteFile(path, data.data(), static_cast<int32_t>(data.size()))) return nullptr;
  tempfile = path;
  return I_OSOpenLibrary(LoaderPath(path));
}

// Checks the four magic bytes and the 16-bit type at offset 16, low byte first; 18 bytes is the
// least that holds both.
bool IsElfSharedObject(const std::vector<uint8_t>& data) {
  constexpr uint8_t ET_DYN = 3;
  return data.size() >= 18 && data[0] == 0x7F && data[1] == 'E' && data[2] == 'L' && data[3] == 'F' &&
         data[16] == ET_DYN && data[17] == 0;
}

// A new file only the player may read, gone once the module is mapped.
void* LoadPrivateCopy(const std::string& name, const std::vector<uint8_t>& data, std::string&) {
  // Tested before anything is written, so other data never reaches the disk or the loader.
  if (!IsElfSharedObject(data)) return nullptr;
  static uint32_t copies = 0;
  // Only a file that cannot be opened leads to another try, under the next number. Once one is
  // open, a failed write or load ends the attempt.
  for (int32_t tries = 0; tries < 100; tries++) {
    const std::string path = I_NewTempFile("so" + std::to_string(++copies) + "_" + FileNamePart(name));
    const int fd = I_OSOpenFile(path, 3);
    if (fd < 0) continue;  // a name left by an earlier run: take the next
    int32_t error = 0;
    const bool written = I_OSWriteFile(fd, data.data(), static_cast<int32_t>(data.size()), error) ==
                         static_cast<int32_t>(data.size());
    // Closed before loading, so the loader does not meet a file still open for writing.
    I_OSCloseFile(fd);
    void* module = written ? I_OSOpenLibrary(LoaderPath(path)) : nullptr;
    // On Linux a mapped module outlives the name of its file. The removal also runs after a failed
    // write or load, and since no copy remains, tempfile is left empty for the record.
    I_OSDeleteFile(path);
    return module;
  }
  return nullptr;
}

using TLibraryCopier = void* (*)(const std::string&, const std::vector<uint8_t>&, std::string&);

void* LoadShared(const std::string& name, TLibraryCopier copy) {
  if (!dlls) return nullptr;
  const std::string key = Key(name);
  int32_t index;
  if (THandleClass* h = Record(key, index)) {
    // The copier plays no part here: a module already loaded is shared, whichever of the two
    // loaders brought it in.
    ++h->LoadCount;
    return h->Module;
  }
  std::vector<uint8_t> data;
  if (!ReadArchiveLibrary(name, data)) return nullptr;
  std::string tempfile;
  void* module = copy(name, data, tempfile);
  if (!module) return nullptr;
  // The record is made only once the module is open, so a failed load leaves no trace and the next
  // call tries again.
  auto* h = new THandleClass;
  h->Module = module;
  h->LoadCount = 1;
  h->TempFile = tempfile;
  dlls->AddObject(key, h);
  return module;
}

}  // namespace

void PS_InitDllList() { dlls = std::make_unique<TDStringList>(); }

void PS_ShutDownDllList() {
  if (!dlls) return;
  // The list is walked to free the records before it goes itself. Loads then give nullptr until
  // PS_InitDllList runs again.
  for (int32_t i = 0; i < dlls->GetCount(); ++i) delete dlls->GetObject(i);
  dlls.reset();
}

void* PS_PAKLoadDll(const std::string& name) { return LoadShared(name, LoadKeptCopy); }

void* PS_PAKLoadSharedObject(const std::string& name) { return LoadShared(name, LoadPrivateCopy); }

// Call once for each successful load. After the last one the record is gone, and a further call
// returns false.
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

// Does not change the count. The record lives until the last unload of its name or until
// shut-down, so do not keep the pointer beyond that.
const THandleClass* PS_FindDll(const std::string& name) {
  int32_t index;
  return Record(Key(name), index);
}

// The switch is read at each call, while the host table itself is static and can be held for good.
// Executors get the loader that keeps its temporary copy.
const TPLLibraryHost* PS_LibraryHost() {
  static const TPLLibraryHost host{PS_PAKLoadDll, PS_PAKUnLoadDll};
  return ps_scriptlibraries ? &host : nullptr;
}
