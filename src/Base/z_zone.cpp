#include "Base/z_zone.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Base/c_cmds.h"
#include "Base/i_error.h"
#include "Base/m_mem.h"
#include "Base/z_legacy.h"

namespace {

// Marks a header the zone wrote; anything else in front of a freed pointer is damage.
constexpr uint32_t ZONE_MAGIC = 0x454E4F5A;  // "ZONE"

// Sixteen bytes, so the data after it keeps the heap's 16-byte alignment; the
// owner variable's 64-bit address lives in the array slot instead.
struct zoneheader_t {
  int32_t size;
  uint32_t magic;
  int32_t tag;
  int32_t index;
};
static_assert(sizeof(zoneheader_t) == ZONE_HEADER_SIZE);

struct zoneslot_t {
  zoneheader_t* block;
  void** owner;
};

zoneheader_t* HeaderOf(void* data) { return static_cast<zoneheader_t*>(data) - 1; }
void* DataOf(zoneheader_t* h) { return h + 1; }

class TMemManager {
 public:
  void* Allocate(int32_t size, int32_t tag, void* owner, bool mayfail) {
    if (size < 0) I_Error("Z_Malloc(): Invalid block size %d\r\n", size);
    const int64_t bytes = int64_t{size} + ZONE_HEADER_SIZE;
    if (mayfail && !HeapCanGive(bytes)) return nullptr;
    if (count_ >= capacity_) Grow();
    auto* h = static_cast<zoneheader_t*>(MemAlloc(bytes));
    if (!h) I_Error("Z_Malloc(): Can not allocate %d bytes\r\n", size);
    h->size = size;
    h->magic = ZONE_MAGIC;
    h->tag = tag;
    h->index = count_;
    slots_[count_] = {h, static_cast<void**>(owner)};
    live_.insert(h);
    ++count_;
    if (owner) *static_cast<void**>(owner) = DataOf(h);
    return DataOf(h);
  }

  void Free(zoneheader_t* h) {
    const int32_t i = h->index;
    if (void** owner = slots_[i].owner) *owner = nullptr;
    live_.erase(h);
    void* raw = h;
    MemRelease(raw, int64_t{h->size} + ZONE_HEADER_SIZE);
    const int32_t last = count_ - 1;
    if (i != last) {
      slots_[i] = slots_[last];
      slots_[i].block->index = i;
    }
    slots_[last] = {};
    count_ = last;
  }

  void FreeTags(int32_t low, int32_t high) {
    for (int32_t i = count_ - 1; i >= 0; --i) {
      const int32_t tag = slots_[i].block->tag;
      if (tag >= low && tag <= high) Free(slots_[i].block);
    }
  }

  // Owner variables stay as they are: their holders are going away too.
  void FreeAll() {
    for (int32_t i = count_ - 1; i >= 0; --i) {
      void* raw = slots_[i].block;
      live_.erase(raw);
      MemRelease(raw, int64_t{slots_[i].block->size} + ZONE_HEADER_SIZE);
    }
    MemRelease(slots_, int64_t{capacity_} * sizeof(zoneslot_t));
    live_.clear();
    count_ = 0;
    capacity_ = 0;
  }

  // A pointer must be looked up before its header is read: a foreign or freed
  // one may not be readable memory at all.
  zoneheader_t* Check(void* data, const char* caller) const {
    if (!data) I_Error("%s(): Nil is no zone block\r\n", caller);
    zoneheader_t* h = HeaderOf(data);
    if (!live_.contains(h)) I_Error("%s(): %p is no live zone block (foreign or already freed)\r\n", caller, data);
    if (h->magic != ZONE_MAGIC || h->index < 0 || h->index >= count_ || slots_[h->index].block != h)
      I_Error("%s(): Header of zone block %p is damaged\r\n", caller, data);
    return h;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  const zoneslot_t& Slot(int32_t i) const { return slots_[i]; }

 private:
  void Grow() {
    const int32_t grown = (capacity_ * 4 / 3 + 64) & ~7;
    MemRealloc(slots_, int64_t{capacity_} * sizeof(zoneslot_t), int64_t{grown} * sizeof(zoneslot_t));
    std::memset(slots_ + count_, 0, sizeof(zoneslot_t) * (grown - count_));
    capacity_ = grown;
  }

  // The counted allocator treats running out as fatal, so the variant that may
  // fail asks the heap first.
  static bool HeapCanGive(int64_t bytes) {
    void* probe = std::malloc(bytes);
    std::free(probe);
    return probe != nullptr;
  }

  zoneslot_t* slots_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  std::unordered_set<const void*> live_;
};

TMemManager memmanager;

}  // namespace

void Z_Init() {
  memmanager.FreeAll();
  Z_InitLegacyZone();
  if (!C_CmdExists("zonemem")) {
    C_AddCmd("mem", Z_CmdMem);
    C_AddCmd("zonemem", Z_CmdZoneMem);
    C_AddCmd("zonedump", Z_DumpHeap);
    C_AddCmd("zonefiledump", Z_FileDumpHeap);
  }
}

void Z_ShutDown() {
  memmanager.FreeAll();
  Z_FreeLegacyZone();
}

void* Z_Malloc(int32_t size, int32_t tag, void* owner) { return memmanager.Allocate(size, tag, owner, false); }

void* Z_MallocAlias(int32_t size, int32_t tag, void* owner) { return memmanager.Allocate(size, tag, owner, true); }

void Z_Free(void* data) { memmanager.Free(memmanager.Check(data, "Z_Free")); }

void* Z_Realloc(void* data, int32_t size, int32_t tag, void* owner) {
  if (!data) return size == 0 ? nullptr : Z_Malloc(size, tag, owner);
  zoneheader_t* h = memmanager.Check(data, "Z_Realloc");
  if (size < 0) I_Error("Z_Realloc(): Invalid block size %d\r\n", size);
  if (size == 0) {
    memmanager.Free(h);
    return nullptr;
  }
  if (size == h->size) return data;
  // The old block goes first (clearing its owner, which may be the new owner
  // too), so the contents wait aside.
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::vector<uint8_t> keep(bytes, bytes + std::min(size, h->size));
  memmanager.Free(h);
  void* fresh = Z_Malloc(size, tag, owner);
  std::memcpy(fresh, keep.data(), keep.size());
  return fresh;
}

void Z_ChangeTag(void* data, int32_t tag) { memmanager.Check(data, "Z_ChangeTag")->tag = tag; }

bool Z_FreeTags(int32_t low, int32_t high) {
  memmanager.FreeTags(low, high);
  return true;
}

int32_t Z_BlockCount() { return memmanager.Count(); }
int32_t Z_BlockCapacity() { return memmanager.Capacity(); }

void* Z_BlockAt(int32_t index) {
  if (index < 0 || index >= memmanager.Count()) return nullptr;
  return DataOf(memmanager.Slot(index).block);
}

zoneblockinfo_t Z_BlockInfo(void* data) {
  const zoneheader_t* h = memmanager.Check(data, "Z_BlockInfo");
  return {h->size, h->tag, h->index, memmanager.Slot(h->index).owner};
}
