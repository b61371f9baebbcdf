// The overlay onto the frame: the screen map from frame pixels to layer
// bytes, and the copy of the changed range, alone or in parts on workers.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Base/i_cpu.h"
#include "Base/i_video.h"
#include "Base/m_defaults.h"
#include "Base/mt_pool.h"
#include "Base/v_palettes.h"
#include "game/d_ticks.h"
#include "game/ps_overlaydrawer.h"
#include "resources/v_video.h"

namespace {

constexpr int32_t kNoPixel = std::numeric_limits<int32_t>::max();
constexpr int32_t kMaxParts = 17;

struct TWrite8 {
  uint8_t* frame;
  void operator()(int64_t i, uint8_t b) const { frame[i] = b; }
};

struct TWrite32 {
  uint32_t* frame;
  const uint32_t* palette;
  void operator()(int64_t i, uint8_t b) const { frame[i] = palette[b]; }
};

// One part of the copy: frame pixels from..to.
template <class Write>
struct TCopyPart {
  const uint16_t* map;
  const uint8_t* layer;
  int32_t width;
  int64_t from, to;
  Write write;
};

// Where four transparent layer bytes start, four frame pixels of one frame
// row show nothing, since a frame row at least as wide as the layer steps at
// most one layer byte a pixel.
template <class Write>
int CopyPart(void* parameter) {
  const auto& part = *static_cast<const TCopyPart<Write>*>(parameter);
  const bool skips = part.width >= OVERLAYWIDTH;
  int64_t column = part.from % part.width;
  for (int64_t i = part.from; i <= part.to;) {
    const uint8_t* b = part.layer + part.map[i];
    uint32_t four;
    std::memcpy(&four, b, sizeof(four));
    if (four == 0 && skips && column + 3 < part.width) {
      i += 4;
      column += 4;
    } else {
      if (*b) part.write(i, *b);
      i++;
      column++;
    }
    if (column >= part.width) column -= part.width;
  }
  return 0;
}

}  // namespace

void TOverlayDrawer::ResizeScreenBuffer() {
  mapwidth_ = std::max(V_FrameWidth(), 0);
  mapheight_ = std::max(V_FrameHeight(), 0);
  screenmap_.assign(static_cast<size_t>(int64_t{mapwidth_} * mapheight_), 0);
  std::fill(firstpixel_.begin(), firstpixel_.end(), kNoPixel);
  std::fill(lastpixel_.begin(), lastpixel_.end(), 0);
  std::vector<int32_t> columns(static_cast<size_t>(mapwidth_));
  for (int32_t c = 0; c < mapwidth_; c++)
    columns[static_cast<size_t>(c)] = static_cast<int32_t>(std::min<int64_t>(int64_t{c} * OVERLAYWIDTH / mapwidth_, OVERLAYWIDTH - 1));
  int64_t i = 0;
  for (int32_t r = 0; r < mapheight_; r++) {
    const int32_t row = static_cast<int32_t>(std::min<int64_t>(int64_t{r} * OVERLAYHEIGHT / mapheight_, OVERLAYHEIGHT - 1));
    for (int32_t c = 0; c < mapwidth_; c++, i++) {
      const int32_t b = row * OVERLAYWIDTH + columns[static_cast<size_t>(c)];
      screenmap_[static_cast<size_t>(i)] = static_cast<uint16_t>(b);
      int32_t& first = firstpixel_[static_cast<size_t>(b)];
      if (first == kNoPixel) first = static_cast<int32_t>(i);
      lastpixel_[static_cast<size_t>(b)] = static_cast<int32_t>(i);
    }
  }
}

template <class Write>
void TOverlayDrawer::Copy(Write write, int32_t parts) const {
  if (dirtyfirst_ > dirtylast_ || screenmap_.empty()) return;
  // The frame pixels of the changed bytes; bytes no pixel shows are passed by.
  int32_t b0 = dirtyfirst_, b1 = dirtylast_;
  while (b0 <= b1 && firstpixel_[static_cast<size_t>(b0)] == kNoPixel) b0++;
  while (b1 >= b0 && firstpixel_[static_cast<size_t>(b1)] == kNoPixel) b1--;
  if (b0 > b1) return;
  const int64_t first = firstpixel_[static_cast<size_t>(b0)], last = lastpixel_[static_cast<size_t>(b1)];
  parts = std::clamp(parts, 1, kMaxParts);
  // The frame pixels are cut, not the layer bytes: a byte's pixels can lie
  // past the next byte's first one, and no pixel may belong to two parts.
  TCopyPart<Write> pieces[kMaxParts];
  void* parameters[kMaxParts];
  const int64_t step = (last - first) / parts;
  for (int32_t k = 0; k < parts; k++) {
    const int64_t from = k == 0 ? first : first + k * step + 1;
    const int64_t to = k == parts - 1 ? last : first + (k + 1) * step;
    pieces[k] = {screenmap_.data(), layer_.data(), mapwidth_, from, std::max(to, from - 1), write};
    parameters[k] = &pieces[k];
  }
  if (parts == 1) CopyPart<Write>(&pieces[0]);
  else MT_Execute(CopyPart<Write>, std::span<void* const>(parameters, static_cast<size_t>(parts)));
}

void TOverlayDrawer::CopyToScreen8(uint8_t* frame, int32_t parts) const { Copy(TWrite8{frame}, parts); }

void TOverlayDrawer::CopyToScreen32(uint32_t* frame, const uint32_t* palette, int32_t parts) const {
  Copy(TWrite32{frame, palette}, parts);
}

namespace {

// The parts of a copy of `bytes` changed layer bytes.
int32_t CopyParts(int32_t bytes) {
  if (!usemultithread || bytes <= OVERLAYTHREADBYTES) return 1;
  return std::clamp(I_GetNumCPUs(), 2, kMaxParts);
}

}  // namespace

bool TOverlayDrawer::ReadyToCopy() {
  if (Count() == 0) return false;
  if (interpolateonce) Rebuild();
  if (mapwidth_ != V_FrameWidth() || mapheight_ != V_FrameHeight()) ResizeScreenBuffer();
  return true;
}

void TOverlayDrawer::DrawToScreen8() {
  if (ReadyToCopy() && ScreenBuffers[0]) CopyToScreen8(ScreenBuffers[0], CopyParts(dirtylast_ - dirtyfirst_ + 1));
}

void TOverlayDrawer::DrawToScreen32() {
  if (ReadyToCopy() && ScreenBuffer32) CopyToScreen32(ScreenBuffer32, Palette32, CopyParts(dirtylast_ - dirtyfirst_ + 1));
}

int32_t TOverlayDrawer::UsedRows() const {
  if (dirtyfirst_ > dirtylast_ || mapwidth_ <= 0) return 0;
  const int64_t end = lastpixel_[static_cast<size_t>(dirtylast_)];
  return static_cast<int32_t>(std::min<int64_t>((end + mapwidth_) / mapwidth_, mapheight_));
}
