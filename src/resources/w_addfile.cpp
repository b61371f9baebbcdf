#include "resources/w_addfile.h"

#include <cstring>
#include <new>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_files.h"
#include "Base/m_paths.h"
#include "Base/m_strings.h"
#include "resources/tz_converter.h"
#include "resources/w_wad.h"
#include "resources/w_wadconverter.h"
#include "resources/w_wadreader.h"

TWadConverter W_GameDataConverter = TZ_DATToWADMemoryStream;
TForeignWadTest W_IsForeignWADHook = TWADConverter::IsForeignWAD;
TWadConverter W_ForeignWADConverter = W_ForeignWADMemoryStream;

namespace {

// False when the reloadable file is a single lump rather than a WAD.
bool reloadwad = false;
std::vector<std::string> runtimequeue;

bool StartsWith(TDStream& stream, const char* magic, size_t length) {
  char head[25] = {};
  stream.Seek(0, 0);
  const int32_t got = stream.Read(head, static_cast<int32_t>(length));
  stream.IOResult();
  stream.Seek(0, 0);
  return got == static_cast<int32_t>(length) && std::memcmp(head, magic, length) == 0;
}

bool HasWadId(TDStream& stream) {
  wadinfo_t header;
  const bool wad = W_ReadWadHeader(stream, header) && W_IsWadIdentification(header, true);
  stream.IOResult();
  stream.Seek(0, 0);
  return wad;
}

// The converted WAD of a file, nil (after a warning) when the converter is
// missing or fails.
std::shared_ptr<TDStream> Convert(TWadConverter converter, const std::string& name) {
  std::shared_ptr<TDStream> converted = converter ? converter(name) : nullptr;
  if (!converted) {
    I_Warning("W_AddFile(): couldn't convert %s\r\n", name);
    return nullptr;
  }
  converted->Seek(0, 0);
  return converted;
}

// Reads the WAD directory of an added file; false (after a warning) when it
// does not fit the file. A missing WAD id is fatal.
bool ReadAddedWad(TDStream& stream, const std::string& name, std::vector<filelump_t>& directory) {
  wadinfo_t header;
  if (!W_ReadWadHeader(stream, header) || !W_IsWadIdentification(header, true))
    I_Error("W_AddFile(): Wad file %s doesn't have IWAD, PWAD or DWAD id\r\n", name);
  const std::string reason = W_ReadWadDirectory(stream, name, header, directory);
  if (!reason.empty()) {
    I_Warning("W_AddFile(): %s\r\n", reason);
    return false;
  }
  const int32_t count = static_cast<int32_t>(directory.size());
  ConsolePrintf(" adding %s (%d lump%s)\r\n", name, count, count == 1 ? "" : "s");
  return true;
}

void AppendLumps(const std::vector<filelump_t>& directory, const std::shared_ptr<TDStream>& stream) {
  try {
    lumpinfo.reserve(lumpinfo.size() + directory.size());
  } catch (const std::bad_alloc&) {
    I_Error("W_AddFile(): Couldn't realloc lumpinfo\r\n");
  }
  for (const filelump_t& entry : directory) {
    lumpinfo_t lump;
    lump.stream = stream;
    lump.position = entry.filepos;
    lump.size = entry.size;
    // The bytes after a NUL are not part of the name.
    lump.name = UpperName8(char8tostring(entry.name));
    lumpinfo.push_back(std::move(lump));
  }
  numlumps = static_cast<int32_t>(lumpinfo.size());
}

}  // namespace

std::shared_ptr<TDStream> W_AddFile(std::string& name) {
  const bool reloadable = !name.empty() && name[0] == '~';
  if (reloadable) name.erase(0, 1);
  // Only the last file added can stay reloadable.
  if (!reloadname.empty())
    I_Warning("W_AddFile(): %s follows the reloadable file %s, which is no longer reloaded\r\n",
              name, reloadname);
  // A '~' file that is not added must not become reloadable: W_Reload would
  // stop the next level set-up over a file start-up only warned about.
  reloadname.clear();
  reloadlump = numlumps;
  reloadcount = 0;

  if (!IsFile(name)) {
    I_Warning("W_AddFile(): File %s does not exist\r\n", name);
    return nullptr;
  }
  auto file = std::make_shared<TCachedFile>(name, 1, W_READCACHE);
  if (file->IOResult() != 0) {
    I_Warning("W_AddFile(): couldn't open %s\r\n", name);
    return nullptr;
  }
  std::shared_ptr<TDStream> stream = file;
  const std::string ext = UpperCaseAscii(ExtractExt(name));
  bool converted = false;
  if (ext == ".DAT" && StartsWith(*file, "QVRes:Tarno", 11)) {
    stream = Convert(W_GameDataConverter, name);
    converted = true;
  } else if (ext == ".WAD" && W_IsForeignWADHook && W_IsForeignWADHook(name)) {
    stream = Convert(W_ForeignWADConverter, name);
    converted = true;
  }
  if (!stream) return nullptr;
  file.reset();
  if (auto* disk = dynamic_cast<TFile*>(stream.get())) disk->BeforeHook = I_MarkDiskBusy;

  // A GL-nodes file is a WAD of the GL lumps of every map of its WAD.
  const bool wad = converted || ext == ".WAD" || ext == ".SWD" || ext == ".GWA" || (ext == ".OUT" && HasWadId(*stream));
  std::vector<filelump_t> directory;
  if (wad) {
    if (!ReadAddedWad(*stream, name, directory)) return nullptr;
  } else {
    filelump_t whole;
    whole.size = stream->Size();
    whole.name = ExtractFileBaseChar8(name);
    directory.push_back(whole);
    ConsolePrintf(" adding %s\r\n", name);
  }
  // A converted file's lumps lie in its memory WAD, not on disk: rereading the
  // file would give other bytes, so it keeps its stream.
  if (reloadable && converted)
    I_Warning("W_AddFile(): %s is converted in memory and can not be reloaded\r\n", name);
  const bool reread = reloadable && !converted;
  AppendLumps(directory, reread ? nullptr : stream);
  if (!reread) return stream;
  reloadname = name;
  reloadcount = static_cast<int32_t>(directory.size());
  reloadwad = wad;
  return nullptr;
}

int32_t W_InitMultipleFiles(TDStringList& list) {
  // A further call starts from an empty directory.
  W_ReleaseRuntimeLoads();
  W_ReleaseLumpCache();
  W_ClearLumpHash();
  lumpinfo.clear();
  numlumps = 0;
  reloadname.clear();

  // The lumps share ownership of their streams, so the list keeps only names.
  for (int32_t i = 0; i < list.Count(); i++) {
    std::string name = list[i];
    W_AddFile(name);
    if (name != list[i]) list.Put(i, name);
  }
  if (numlumps > 0) W_EnsureCacheSlots(numlumps);
  W_InitLumpHash();

  std::vector<std::string> queued;
  queued.swap(runtimequeue);
  for (const std::string& name : queued) W_RuntimeLoad(name, true);
  return numlumps;
}

void W_QueueRuntimeFile(std::string_view name) { runtimequeue.emplace_back(name); }

bool W_HasQueuedRuntimeFiles() { return !runtimequeue.empty(); }

void W_Reload() {
  if (reloadname.empty()) return;
  if (!IsFile(reloadname)) I_Error("W_Reload(): File %s does not exist\r\n", reloadname);
  TCachedFile file(reloadname, 1, W_READCACHE);
  if (file.IOResult() != 0) I_Error("W_Reload(): couldn't open %s\r\n", reloadname);
  std::vector<filelump_t> directory;
  if (reloadwad) {
    wadinfo_t header;
    const std::string reason = W_ReadWadDirectory(file, reloadname, header, directory);
    if (!reason.empty()) I_Error("W_Reload(): %s\r\n", reason);
  } else {
    filelump_t whole;
    whole.size = file.Size();
    directory.push_back(whole);
  }
  // Names are not reread: the file keeps its lump count and order.
  const int32_t count = std::min(static_cast<int32_t>(directory.size()), reloadcount);
  for (int32_t i = 0; i < count; i++) {
    W_FreeCachedLump(reloadlump + i);
    lumpinfo[reloadlump + i].position = directory[i].filepos;
    lumpinfo[reloadlump + i].size = directory[i].size;
  }
  W_InitLumpHash();
}

void W_ShutDownFiles() {
  runtimequeue.clear();
  W_ReleaseRuntimeLoads();
  reloadname.clear();
  reloadlump = 0;
  reloadcount = 0;
}
