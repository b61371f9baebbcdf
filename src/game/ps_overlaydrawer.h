// The script overlay: a 320 x 200 palettised layer over the level view that
// scripts, actor states and console commands put timed items on. Items live
// in level time; the layer is redrawn from them at most once per batch of
// tics and copied onto the frame every drawn frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/v_patch.h"

class TSaveReader;
class TSaveWriter;

constexpr int32_t OVERLAYWIDTH = 320;
constexpr int32_t OVERLAYHEIGHT = 200;
constexpr int32_t OVERLAYSIZE = OVERLAYWIDTH * OVERLAYHEIGHT;
// An item's record in the savegame.
constexpr int32_t OVERLAYITEMSIZE = 292;
constexpr int32_t OVERLAYCAPACITYSTEP = 8;
// Above this many changed layer bytes the copy is shared out over workers.
constexpr int32_t OVERLAYTHREADBYTES = 2560;

enum overlaykind_t : int32_t {
  OVK_EXPIRED = 0,
  OVK_TEXT = 1,
  OVK_PATCH = 2,
  OVK_PIXEL = 3,
  OVK_RECT = 4,
  OVK_LINE = 5,
  OVK_STRETCHED = 6,
};

struct overlayitem_t {
  int32_t kind = OVK_EXPIRED;
  int32_t expiry = 0;  // level time at creation plus the item's tics
  std::string text{};  // the text upper-cased, or the picture name as given (255 at most)
  int32_t x = 0, y = 0;
  int32_t param = 0;  // text: alignment; pictures: lump (-1 none); colours: red
  int32_t green = 0, blue = 0;
  int32_t x2 = 0, y2 = 0;
};

class TOverlayDrawer {
 public:
  // An empty layer and the screen map of the current frame.
  TOverlayDrawer();

  // Each adds nothing for tics < 0.
  void AddText(int32_t tics, const std::string& text, int32_t align, int32_t x, int32_t y);
  void AddLeftText(int32_t tics, const std::string& text, int32_t x, int32_t y) { AddText(tics, text, 0, x, y); }
  void AddRightText(int32_t tics, const std::string& text, int32_t x, int32_t y) { AddText(tics, text, 1, x, y); }
  void AddCenterText(int32_t tics, const std::string& text, int32_t x, int32_t y) { AddText(tics, text, 2, x, y); }
  void AddPatch(int32_t tics, const std::string& name, int32_t x, int32_t y);
  void AddPatchStretched(int32_t tics, const std::string& name, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void AddPixel(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x, int32_t y);
  void AddRect(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2);
  void AddLine(int32_t tics, uint8_t red, uint8_t green, uint8_t blue, int32_t x1, int32_t y1, int32_t x2,
               int32_t y2);

  // Every item gone (capacity back to 8) and the layer emptied.
  void Clear();
  // Drops the items whose expiry is below the level time and draws the rest
  // in order of creation.
  void Rebuild();
  void ResetLayer();

  // The layer's drawing operations; colours go to the nearest palette index.
  void DrawPatchAt(int32_t x, int32_t y, TPatchRef picture);
  void DrawPatchStretchedAt(int32_t x1, int32_t y1, TPatchRef picture, int32_t x2, int32_t y2);
  void DrawPixelAt(int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue);
  void DrawRectAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green, int32_t blue);
  void DrawLineAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red, int32_t green, int32_t blue);
  void DrawTextAt(const std::string& text, int32_t align, int32_t x, int32_t y);

  // The savegame block: count, then the records.
  int32_t BufferSize() const { return Count() * OVERLAYITEMSIZE + 4; }
  void SaveToBuffer(TSaveWriter& out) const;
  // Walks a block, replacing the items when apply is set. A count that does
  // not fit the bytes left marks the reader overrun and changes nothing.
  bool LoadFromBuffer(TSaveReader& in, bool apply);

  // The screen map again for the current frame size.
  void ResizeScreenBuffer();
  // Rebuilds when the tic loop asks, then copies the layer onto screen 0.
  void DrawToScreen8();
  void DrawToScreen32();
  // The copy of the changed range in `parts` pieces (1: alone).
  void CopyToScreen8(uint8_t* frame, int32_t parts) const;
  void CopyToScreen32(uint32_t* frame, const uint32_t* palette, int32_t parts) const;
  // Frame rows from the top reached by the changed range; 0 when empty.
  int32_t UsedRows() const;

  // Called when a rebuild draws another number of items than the last one
  // (the game flow then builds the view border again); nil: nothing.
  void (*OnVisibleCountChange)() = nullptr;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Capacity() const { return capacity_; }
  const overlayitem_t& Item(int32_t i) const { return items_[static_cast<size_t>(i)]; }
  const uint8_t* Layer() const { return layer_.data(); }
  bool VisibleCountChanged() const { return visiblechanged_; }
  int32_t DirtyFirst() const { return dirtyfirst_; }
  int32_t DirtyLast() const { return dirtylast_; }
  // The layer byte frame pixel i shows, and the frame pixels showing byte b.
  int32_t MapEntry(int64_t i) const { return screenmap_[static_cast<size_t>(i)]; }
  int32_t FirstFramePixel(int32_t b) const { return firstpixel_[static_cast<size_t>(b)]; }
  int32_t LastFramePixel(int32_t b) const { return lastpixel_[static_cast<size_t>(b)]; }
  int64_t ScreenMapBytes() const { return static_cast<int64_t>(screenmap_.size() * sizeof(screenmap_[0])); }

 private:
  void Append(const overlayitem_t& item);
  void AddPicture(int32_t tics, int32_t kind, const std::string& name, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2);
  void DrawDrawer(int32_t index);
  void DrawPatchLump(int32_t x, int32_t y, int32_t lump);
  void DrawPatchStretchedLump(int32_t x1, int32_t y1, int32_t lump, int32_t x2, int32_t y2);
  // Rebuilds when asked and fits the map to the frame; false without items.
  bool ReadyToCopy();
  void Extend(int64_t offset);
  void Put(int64_t offset, uint8_t value);
  template <class Write>
  void Copy(Write write, int32_t parts) const;

  // Three zero bytes past the layer: the copy's four-byte test reads them.
  std::vector<uint8_t> layer_;
  std::vector<uint8_t> scratch_;
  std::vector<uint16_t> screenmap_;
  int32_t mapwidth_ = 0, mapheight_ = 0;
  std::vector<int32_t> firstpixel_, lastpixel_;
  std::vector<overlayitem_t> items_;
  int32_t capacity_ = OVERLAYCAPACITYSTEP;
  bool visiblechanged_ = false;
  int32_t lastvisible_ = 0;
  int32_t dirtyfirst_ = 0, dirtylast_ = OVERLAYSIZE - 1;
};
