// The overlay's items: adding, expiring, redrawing and the savegame block.
#include "game/ps_overlaydrawer.h"

#include <algorithm>
#include <cstring>

#include "Base/i_error.h"
#include "Base/m_strings.h"
#include "world/p_saveblocks.h"
#include "world/p_ticker.h"
#include "resources/w_wad.h"

namespace {

// SaveToBuffer stores the text length in one byte, and 255 is the most that byte can hold.
constexpr size_t kMaxText = 255;
constexpr int32_t kPatchNameLength = 8;
// Sprites and patches.
constexpr int32_t kPictureMask = 12;

// The picture of a name: the name cut to 8 characters, looked up among
// sprites and patches; -1 for none.
int32_t PictureLump(const std::string& name) {
  return W_CheckNumForName(name.substr(0, kPatchNameLength), kPictureMask);
}

// The level time at which an item of `tics` expires; far tics never wrap.
int32_t Expiry(int32_t tics) {
  // The sum is made in 64 bits and capped. A 32-bit sum of level time 100 and INT32_MAX tics would
  // overflow, and a negative expiry would drop the item at the next Rebuild.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{leveltime} + tics, INT32_MAX));
}

// OVK_EXPIRED (0) is outside the range, so a record of that kind is skipped on load. The test
// needs the kinds to stay numbered without gaps.
bool KnownKind(int32_t kind) { return kind >= OVK_TEXT && kind <= OVK_STRETCHED; }

}  // namespace

TOverlayDrawer::TOverlayDrawer()
    : layer_(OVERLAYSIZE + 3, 0), scratch_(OVERLAYSIZE, 0), firstpixel_(OVERLAYSIZE), lastpixel_(OVERLAYSIZE) {
  ResizeScreenBuffer();
  // The dirty range starts out covering the whole layer, so this first reset clears all of it and
  // leaves the range empty.
  ResetLayer();
}

// Clears only the bytes between the two dirty marks, both included, so a write to the layer
// outside that range would survive. First above last means an empty range, and a second call in a
// row fills nothing.
void TOverlayDrawer::ResetLayer() {
  if (dirtyfirst_ <= dirtylast_) std::fill(layer_.begin() + dirtyfirst_, layer_.begin() + dirtylast_ + 1, uint8_t{0});
  dirtyfirst_ = OVERLAYSIZE;
  dirtylast_ = -1;
}

// capacity_ is a number kept beside the vector, not the vector's own capacity. A ninth item takes
// it from 8 to 16; after a load of 5 items it is 5, and the next item makes it 13.
void TOverlayDrawer::Append(const overlayitem_t& item) {
  if (Count() == capacity_) capacity_ += OVERLAYCAPACITYSTEP;
  items_.push_back(item);
}

void TOverlayDrawer::AddText(int32_t tics, const std::string& text, int32_t align, int32_t x, int32_t y) {
  // Zero tics are accepted: the expiry is then the current level time, and Rebuild drops only what
  // lies below it.
  if (tics < 0) return;
  Append({.kind = OVK_TEXT, .expiry = Expiry(tics), .text = UpperCaseAscii(text.substr(0, kMaxText)), .x = x,
          .y = y, .param = align});
}

void TOverlayDrawer::AddPicture(int32_t tics, int32_t kind, const std::string& name, int32_t x1, int32_t y1,
                                int32_t x2, int32_t y2) {
  if (tics < 0) return;
  // A long name is only warned about; the lookup goes on with its first 8 characters.
  if (name.size() > kPatchNameLength)
    I_Warning("TOverlayDrawer.AddPatch(): Patch name \"%s\" has more than 8 characters, truncated to \"%s\"\r\n", name,
              name.substr(0, kPatchNameLength));
  const int32_t lump = PictureLump(name);
  if (lump < 0) return I_Warning("TOverlayDrawer.AddPatch(): Invalid patch \"%s\"\r\n", name.substr(0, kPatchNameLength));
  // The name is kept beside the lump number because LoadFromBuffer looks the picture up again by
  // name.
  Append({.kind = kind, .expiry = Expiry(tics), .text = name.substr(0, kMaxText), .x = x1, .y = y1, .param = lump,
          .x2 = x2, .y2 = y2});
}

void TOverlayDrawer::AddPatch(int32_t tics, const std::string& name, int32_t x, int32_t y) {
  AddPicture(tics, OVK_PATCH, name, x, y, 0, 0);
}

void TOverlayDrawer::AddPatchStretched(int32_t tics, const std::string& name, int32_t x1, int32_t y1, int32_t x2,
                                       int32_t y2) {
  AddPicture(tics, OVK_STRETCHED, name, x1, y1, x2, y2);
}

void TOverlayDrawer::AddPixel(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x, int32_t y) {
  if (tics < 0) return;
  Append({.kind = OVK_PIXEL, .expiry = Expiry(tics), .x = x, .y = y, .param = red, .green = green, .blue = blue});
}

void TOverlayDrawer::AddRect(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1,
                             int32_t x2, int32_t y2) {
  if (tics < 0) return;
  Append({.kind = OVK_RECT, .expiry = Expiry(tics), .x = x1, .y = y1, .param = red, .green = green, .blue = blue,
          .x2 = x2, .y2 = y2});
}

void TOverlayDrawer::AddLine(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1,
                             int32_t x2, int32_t y2) {
  if (tics < 0) return;
  Append({.kind = OVK_LINE, .expiry = Expiry(tics), .x = x1, .y = y1, .param = red, .green = green, .blue = blue,
          .x2 = x2, .y2 = y2});
}

void TOverlayDrawer::Clear() {
  items_.clear();
  items_.shrink_to_fit();
  capacity_ = OVERLAYCAPACITYSTEP;
  // Without this the pixels of the removed items would stay in the layer. lastvisible_ is left
  // alone, so the next Rebuild still notices that the items have gone.
  ResetLayer();
}

// Expired items are only marked inside the loop, because DrawDrawer takes an index and removing
// one there would shift the rest. They are erased afterwards, which keeps the order of the others.
void TOverlayDrawer::Rebuild() {
  ResetLayer();
  int32_t visible = 0;
  for (int32_t i = 0; i < Count(); i++) {
    overlayitem_t& item = items_[static_cast<size_t>(i)];
    if (item.expiry < leveltime) {
      item.kind = OVK_EXPIRED;
      continue;
    }
    DrawDrawer(i);
    visible++;
  }
  std::erase_if(items_, [](const overlayitem_t& item) { return item.kind == OVK_EXPIRED; });
  // Numbers are compared, not items: one item expiring while another is added counts as no change.
  // Both fields are stored before the callback runs, so it sees the new state.
  visiblechanged_ = visible != lastvisible_;
  lastvisible_ = visible;
  if (visiblechanged_ && OnVisibleCountChange) OnVisibleCountChange();
}

// A record is kind and expiry (8 bytes), the text block (256) and seven integers (28), together
// the 292 of OVERLAYITEMSIZE. The load reads the fields in this same order, so the two must change
// together.
void TOverlayDrawer::SaveToBuffer(TSaveWriter& out) const {
  out.Put32(Count());
  for (const overlayitem_t& item : items_) {
    out.Put32(item.kind);
    out.Put32(item.expiry);
    char text[kMaxText + 1] = {};
    const size_t length = std::min(item.text.size(), kMaxText);
    text[0] = static_cast<char>(length);
    std::memcpy(text + 1, item.text.data(), length);
    out.PutBytes(text, sizeof(text));
    for (const int32_t value : {item.x, item.y, item.param, item.green, item.blue, item.x2, item.y2}) out.Put32(value);
  }
}

// Each path returns true; a bad block shows only in the reader's overrun state.
bool TOverlayDrawer::LoadFromBuffer(TSaveReader& in, bool apply) {
  const int32_t count = in.Get32();
  if (in.Overrun()) return true;
  // The product is made in 64 bits, since a count of 20000000 would need 5840000000 bytes. Testing
  // before the loop keeps a bad count from reading or storing a single record.
  if (count < 0 || int64_t{count} * OVERLAYITEMSIZE > static_cast<int64_t>(in.Left())) {
    // Past the file's end: the load is refused as a bad savegame.
    in.Skip(in.Left() + 1);
    return true;
  }
  std::vector<overlayitem_t> loaded;
  bool unknown = false;
  for (int32_t i = 0; i < count; i++) {
    overlayitem_t item;
    item.kind = in.Get32();
    item.expiry = in.Get32();
    uint8_t text[kMaxText + 1];
    in.GetBytes(text, sizeof(text));
    item.text.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    for (int32_t* field : {&item.x, &item.y, &item.param, &item.green, &item.blue, &item.x2, &item.y2})
      *field = in.Get32();
    // Tested once the whole record has been read, so skipping it leaves the reader at the start of
    // the next. The warning comes once per block, and not on a walk without apply.
    if (!KnownKind(item.kind)) {
      if (!unknown && apply) I_Warning("TOverlayDrawer.DrawDrawer(): Unknown drawer type \"%d\"\r\n", item.kind);
      unknown = true;
      continue;
    }
    // The lump numbers of this run's files, not the saving run's.
    if (item.kind == OVK_PATCH || item.kind == OVK_STRETCHED) item.param = PictureLump(item.text);
    loaded.push_back(std::move(item));
  }
  if (!apply) return true;
  // The old items stay untouched until the whole block has been read. The loaded ones reach the
  // layer at the next Rebuild, which also drops those already expired.
  items_ = std::move(loaded);
  capacity_ = Count();
  ResetLayer();
  return true;
}
