#include <deque>
#include <memory>

#include "Base/i_error.h"
#include "Base/i_system.h"
#include "Base/m_files.h"
#include "Base/z_zone.h"
#include "resources/w_wad.h"

namespace {

constexpr int32_t kSpareSlots = 1024;

// One owner pointer per lump. A deque grows without moving its elements, so
// the addresses the zone holds as owner variables stay valid.
std::deque<void*> lumpcache;

void CheckCacheNumber(int32_t lump) {
  if (lump >= numlumps) I_Error("W_CacheLumpNum(): lump = %d, >= numlumps\r\n", lump);
  if (lump < 0) I_Error("W_CacheLumpNum(): lump = %d, < 0\r\n", lump);
}

}  // namespace

void W_EnsureCacheSlots(int32_t count) {
  if (static_cast<int32_t>(lumpcache.size()) < count)
    lumpcache.resize(static_cast<size_t>(count) + kSpareSlots, nullptr);
}

void* W_CachedLump(int32_t lump) {
  if (lump < 0 || lump >= static_cast<int32_t>(lumpcache.size())) return nullptr;
  return lumpcache[lump];
}

void W_FreeCachedLump(int32_t lump) {
  if (void* block = W_CachedLump(lump)) Z_Free(block);
}

void W_ReleaseLumpCache() {
  // The ordered shut-down frees the zone first; its blocks are gone then and
  // the slots only hold stale addresses.
  const bool zoneHoldsBlocks = Z_BlockCount() > 0;
  for (void* block : lumpcache)
    if (block && zoneHoldsBlocks) Z_Free(block);
  lumpcache.clear();
  lumpcache.shrink_to_fit();
}

void W_ReadLump(int32_t lump, void* dest) {
  if (lump >= numlumps) I_Error("W_ReadLump(): %d >= numlumps\r\n", lump);
  if (lump < 0) I_Error("W_ReadLump(): %d < 0\r\n", lump);
  const lumpinfo_t& info = lumpinfo[lump];
  std::unique_ptr<TCachedFile> reopened;
  TDStream* stream = info.stream.get();
  if (!stream) {
    // A lump of the reloadable file: the file may have changed since.
    if (reloadname.empty() || !IsFile(reloadname))
      I_Error("W_ReadLump(): couldn't open %s\r\n", reloadname);
    reopened = std::make_unique<TCachedFile>(reloadname, 1, W_READCACHE);
    if (reopened->IOResult() != 0) I_Error("W_ReadLump(): couldn't open %s\r\n", reloadname);
    stream = reopened.get();
  }
  if (auto* file = dynamic_cast<TFile*>(stream)) file->BeforeHook = I_MarkDiskBusy;
  stream->Seek(info.position, 0);
  int32_t got = stream->Read(dest, info.size);
  stream->IOResult();
  if (got < 0) got = 0;
  if (got < info.size)
    I_Error("W_ReadLump(): only read %d of %d on lump %d\r\n", got, info.size, lump);
}

void* W_CacheLumpNum(int32_t lump, int32_t tag) {
  CheckCacheNumber(lump);
  W_EnsureCacheSlots(numlumps);
  void*& slot = lumpcache[lump];
  if (slot) {
    Z_ChangeTag(slot, tag);
    return slot;
  }
  void* block = Z_Malloc(lumpinfo[lump].size, tag, &slot);
  try {
    W_ReadLump(lump, block);
  } catch (...) {
    // A fatal error that returns (tests) must not leave a half-read copy cached.
    Z_Free(block);
    throw;
  }
  return slot;
}

void* W_CacheLumpName(std::string_view name, int32_t tag, int32_t mask) {
  return W_CacheLumpNum(W_GetNumForName(name, mask), tag);
}

std::string W_TextLumpNum(int32_t lump) {
  if (lump < 0) return "";
  const int32_t size = W_LumpLength(lump);
  std::string text(static_cast<size_t>(size), '\0');
  // A copy someone holds stays where it is: the text is taken from it, and an
  // uncached lump is read without going through the cache at all.
  if (const void* cached = W_CachedLump(lump))
    text.assign(static_cast<const char*>(cached), static_cast<size_t>(size));
  else if (size > 0)
    W_ReadLump(lump, text.data());
  for (char& ch : text)
    if (ch == '\0') ch = ' ';
  return text;
}

std::string W_TextLumpName(std::string_view name) { return W_TextLumpNum(W_GetNumForName(name, 0)); }
