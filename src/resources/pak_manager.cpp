/*
 * Builds and searches the table of archive entries. AddFile picks a reader by the archive's first
 * four bytes, and AddEntry appends each registered entry to entries_ and links it into one of the
 * hash chains, which FindAll and ChainHead walk from the newest entry back. The PAK_ functions
 * work on the single pakmanager. Until PAK_InitFileSystem creates it, files and entries wait in
 * two queues: the entries are replayed at once by PAK_InitFileSystem, the files by
 * PAK_AddPendingFiles or the next PAK_AddFile.
 */
#include "resources/pak_manager.h"

#include <algorithm>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_stream.h"
#include "Base/m_strings.h"
#include "resources/pak_stream.h"
#include "resources/t_patch.h"
#include "resources/w_addfile.h"

TPakManager* pakmanager = nullptr;
TPakHeaderTest PAK_IsPCXHeader = nullptr;
TPakLumpTest PAK_IsPatchInFile = T_IsPatchInFile;

namespace {

struct pendingentry_t {
  int32_t size;
  int32_t position;
  std::string pakname;
  std::string name;
};

TDStringList pendingfiles;
std::vector<pendingentry_t> pendingentries;

}  // namespace

// Stored names and looked-up names both pass through here, so a name cut to the limit still meets
// its entry.
std::string PAK_FileName(std::string_view name) {
  std::string f = UpperCaseAscii(FileNamePart(name));
  if (f.size() > PAK_MAXFILENAME) f.resize(PAK_MAXFILENAME);
  return f;
}

uint32_t PAK_NameHash(std::string_view name) {
  uint32_t h = 0;
  // For "AB" h is 65, then 65 * 128 + 66 = 8386, which falls in bucket 194. The cast keeps bytes
  // above 127 from being added as negative numbers.
  for (char c : name) h = ((h << 7) | (h >> 25)) + static_cast<uint8_t>(c);
  return h;
}

int32_t PAK_HashBucket(uint32_t hash) {
  // Widened to 64 bits because -2^31 has no positive counterpart in 32 bits.
  const int64_t h = static_cast<int32_t>(hash);
  return static_cast<int32_t>((h < 0 ? -h : h) % PAK_HASHSIZE);
}

bool PAK_RefusedDataName(std::string_view name, std::string_view what) {
  bool refused = !name.empty() && (name[0] == '/' || name[0] == '\\');
  if (name.size() >= 2 && name[1] == ':') refused = true;
  size_t start = 0;
  // Compares whole components, so "A\..\B" is refused while "A..B" passes.
  while (!refused && start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") refused = true;
    start = end + 1;
  }
  if (refused) I_Warning("%s: the name %s is absolute or leaves its folder, refused\r\n", what, name);
  return refused;
}

TPakManager::TPakManager() : hash_(PAK_HASHSIZE, -1) {}

TPakManager::~TPakManager() {
  // The entries only borrow these ZIP objects; the list owns them.
  for (int32_t i = 0; i < paks_.Count(); i++) delete paks_.GetObject(i);
}

void TPakManager::AddEntry(int32_t position, int32_t size, std::string_view name,
                           std::string_view pakname, TZipFile* zip) {
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + PAK_TABLEGROW);
  pakentry_t& e = entries_.emplace_back();
  e.pakname = pakname.substr(0, PAK_MAXPATH);
  e.fullname = NormalizePath(UpperCaseAscii(name)).substr(0, PAK_MAXPATH);
  e.filename = PAK_FileName(e.fullname);
  e.position = position;
  e.size = size;
  e.hash = PAK_NameHash(e.filename);
  e.zip = zip;
  // The new entry becomes the head and points at the former one, so a chain runs from newest to
  // oldest. Its index is Count() - 1 because it is already in the table.
  int32_t& head = hash_[PAK_HashBucket(e.hash)];
  e.next = head;
  head = Count() - 1;
}

int32_t TPakManager::ChainHead(std::string_view filename) const {
  return hash_[PAK_HashBucket(PAK_NameHash(filename))];
}

std::unique_ptr<TDNumberList> TPakManager::FindAll(std::string_view name) const {
  auto list = std::make_unique<TDNumberList>();
  const std::string f = PAK_FileName(name);
  const uint32_t h = PAK_NameHash(f);
  for (int32_t i = ChainHead(f); i >= 0; i = entries_[i].next)
    if (entries_[i].hash == h && entries_[i].filename == f) list->Add(i);
  // The chain yields the newest first; sorting puts the oldest first.
  list->Sort();
  return list;
}

bool TPakManager::AddFile(std::string_view path) {
  const std::string pakname = UpperCaseAscii(path);
  if (paks_.IndexOf(pakname) >= 0) return false;
  // Recorded before the file is opened, so a path that fails is not tried again.
  const int32_t listindex = paks_.Add(pakname);

  TFile file(path, 1);
  if (file.IOResult() != 0) return false;
  char id[4];
  if (file.Read(id, 4) != 4 || file.IOResult() != 0) return false;
  const std::string_view ident(id, 4);

  std::vector<std::string> wads;
  bool added;
  if (ident == "PACK") added = AddPak(file, pakname, wads);
  else if (ident == std::string_view("PK\3\4", 4)) added = AddZip(pakname, listindex, wads);
  else if (ident == "IWAD" || ident == "PWAD" || ident == "DWAD") added = AddWad(file, path, pakname);
  else if (ident == "WAD2" || ident == "WAD3") added = AddWad2(file, pakname);
  else added = false;
  if (!added) return false;

  ConsolePrintf(" adding %s\r\n", path);
  // WADs named inside the archive are queued only once the archive has been added.
  for (const std::string& wad : wads) W_QueueRuntimeFile(wad);
  return true;
}

void PAK_InitFileSystem() {
  if (pakmanager) return;
  pakmanager = new TPakManager;
  // Replayed in the order of registration, so later entries still win lookups.
  for (const pendingentry_t& e : pendingentries)
    pakmanager->AddEntry(e.position, e.size, e.name, e.pakname, nullptr);
  pendingentries.clear();
}

void PAK_AddPendingFiles() {
  if (!pakmanager) return;
  std::vector<std::string> queued;
  for (int32_t i = 0; i < pendingfiles.Count(); i++) queued.push_back(pendingfiles[i]);
  // Emptied before the first archive is opened, so a nested PAK_AddFile would not add the same
  // names again.
  pendingfiles.Clear();
  for (const std::string& name : queued) {
    if (IsDirectory(name)) pakmanager->AddFolder(name);
    else pakmanager->AddFile(name);
  }
}

bool PAK_AddFile(std::string_view name) {
  if (!pakmanager) {
    // False here means only that the name is queued, not that it failed.
    pendingfiles.Add(name);
    return false;
  }
  // Names queued earlier go in first and so stay older than this one.
  PAK_AddPendingFiles();
  if (IsDirectory(name)) {
    ConsolePrintf(" adding directory %s\r\n", name);
    pakmanager->AddFolder(name);
    return true;
  }
  return pakmanager->AddFile(name);
}

void PAK_AddEntry(int32_t position, int32_t size, std::string_view name, std::string_view pakname) {
  const std::string upper = UpperCaseAscii(pakname);
  if (pakmanager) pakmanager->AddEntry(position, size, name, upper, nullptr);
  else pendingentries.push_back({size, position, upper, std::string(name)});
}

void PAK_ShutDown() {
  delete pakmanager;
  // With the pointer null, later PAK_AddFile and PAK_AddEntry calls queue again.
  pakmanager = nullptr;
  pendingfiles.Clear();
  pendingentries.clear();
}
