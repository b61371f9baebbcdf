/*
 * Adds a WAD to the lump directory while the program runs, or replaces one added this way before.
 * W_RuntimeLoad opens the file, checks its directory, finds or makes the record kept under the
 * upper-cased name, fills the file's range of lump records and rebuilds the hash. The records live
 * in a list that owns them until W_ReleaseRuntimeLoads.
 */
#include <memory>
#include <vector>

#include "Base/c_print.h"
#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_files.h"
#include "Base/m_strings.h"
#include "resources/pak_stream.h"
#include "resources/w_addfile.h"
#include "resources/w_wad.h"
#include "resources/w_wadreader.h"

namespace {

// Upper-cased names with their rtlinfo_t (owned) as objects.
std::unique_ptr<TDStringList> rtllist;

// Messages name the file upper-cased, as its record does.
std::shared_ptr<TDStream> OpenRuntimeFile(std::string_view name, const std::string& upper,
                                          bool fromarchive) {
  std::shared_ptr<TDStream> stream;
  if (fromarchive)
    stream = std::make_shared<TPakStream>(name, "", nullptr, 0);
  else
    stream = std::make_shared<TCachedFile>(name, 1, W_READCACHE);
  const int32_t status = stream->IOResult();
  if (status != 0) {
    I_Warning("W_RuntimeLoad(): couldn't open %s, IOResult = %d\r\n", upper, status);
    return nullptr;
  }
  if (auto* disk = dynamic_cast<TFile*>(stream.get())) disk->BeforeHook = I_MarkDiskBusy;
  return stream;
}

// The returned reference stays valid until W_ReleaseRuntimeLoads, as the list holds a pointer to a
// separately allocated record.
rtlinfo_t& RuntimeRecord(const std::string& name) {
  if (!rtllist) rtllist = std::make_unique<TDStringList>();
  const int32_t index = rtllist->IndexOf(name);
  if (index >= 0) return *static_cast<rtlinfo_t*>(rtllist->GetObject(index));
  auto* record = new rtlinfo_t(name);
  rtllist->AddObject(name, record);
  return *record;
}

}  // namespace

void W_RuntimeLoad(std::string_view name, bool fromarchive) {
  ConsolePrintf("W_RuntimeLoad(): adding %s\r\n", name);
  const std::string upper = UpperCaseAscii(name);
  // The upper-cased name is the record's key; the file is opened as given,
  // which the path policy resolves the same way.
  if (!fromarchive && !IsFile(name)) {
    I_Warning("W_RuntimeLoad(): File %s does not exist\r\n", upper);
    return;
  }
  std::shared_ptr<TDStream> stream = OpenRuntimeFile(name, upper, fromarchive);
  if (!stream) return;
  wadinfo_t header;
  std::vector<filelump_t> directory;
  const std::string reason = W_ReadWadDirectory(*stream, upper, header, directory);
  if (!reason.empty()) {
    I_Warning("W_RuntimeLoad(): %s\r\n", reason);
    return;
  }

  // The record is fetched only after the directory has passed its checks, so a failed load changes
  // neither the list nor the lump directory.
  rtlinfo_t& record = RuntimeRecord(upper);
  const int32_t count = static_cast<int32_t>(directory.size());
  // A reload with the same lump count reuses its numbers. With 3000 lumps present, a file of 5
  // gets 3000..3004; reloaded with 6 it gets 3005..3010, and the old five records stay where they
  // are with their old stream.
  if (record.firstlump < 0 || record.numlumps != count) {
    record.firstlump = numlumps;
    record.numlumps = count;
    lumpinfo.resize(static_cast<size_t>(numlumps) + count);
    numlumps += count;
    W_EnsureCacheSlots(numlumps);
  }
  record.stream = stream;
  for (int32_t i = 0; i < count; i++) {
    const int32_t lump = record.firstlump + i;
    // A cached copy still holds the old bytes, and caching the lump again would only change its
    // tag.
    W_FreeCachedLump(lump);
    lumpinfo_t& info = lumpinfo[lump];
    info.stream = stream;
    info.position = directory[i].filepos;
    info.size = directory[i].size;
    info.nspace = 0;
    // All 8 bytes, past a NUL too.
    info.name = directory[i].name;
    UpperName8InPlace(info.name);
  }
  // Names and possibly the lump count have changed, so the hash must be rebuilt before the next
  // look-up.
  W_InitLumpHash();
}

const TDStringList* W_RuntimeLoadList() { return rtllist.get(); }

void W_ReleaseRuntimeLoads() {
  if (!rtllist) return;
  for (int32_t i = 0; i < rtllist->Count(); i++) delete rtllist->GetObject(i);
  rtllist.reset();
}
