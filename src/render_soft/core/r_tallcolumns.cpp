#include "render_soft/core/r_tallcolumns.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "Base/z_zone.h"
#include "render_soft/core/r_data_patches.h"
#include "render_soft/core/r_data_textures.h"

namespace {

constexpr int32_t kChains = 65536;
constexpr int32_t kWrapHeight = 128;

struct tallcolumn_t {
  int32_t texture;
  int32_t column;
  int32_t height;
  uint8_t* data;  // zone block owned by this field; nil once purged
  tallcolumn_t* next;
};

// A deque never moves its elements: the zone holds their data fields.
std::deque<tallcolumn_t> nodes;
std::vector<tallcolumn_t*> chains;
bool enabled = true;

// Wraps in 32 bits; it only picks a chain.
uint32_t ChainOf(int32_t texture, int32_t column) {
  const uint32_t n = static_cast<uint32_t>(texture) + static_cast<uint32_t>(column);
  return ((n + 1) * (n + 2) / 2) & (kChains - 1);
}

tallcolumn_t& NodeFor(int32_t texture, int32_t column, int32_t height) {
  if (chains.empty()) chains.assign(kChains, nullptr);
  tallcolumn_t*& head = chains[ChainOf(texture, column)];
  for (tallcolumn_t* node = head; node; node = node->next)
    if (node->texture == texture && node->column == column && node->height == height) return *node;
  head = &nodes.emplace_back(tallcolumn_t{texture, column, height, nullptr, head});
  return *head;
}

// The first `height` bytes of the source repeated over 128; bytes beyond
// `available` count as 0.
void BuildRepeated(uint8_t* out, const uint8_t* source, int32_t available, int32_t height) {
  for (int32_t i = 0; i < kWrapHeight; i++) out[i] = i % height < available ? source[i % height] : 0;
}

// The column's posts, which start three bytes before its first texel.
void BuildFromPosts(uint8_t* out, const uint8_t* source, int32_t height) {
  std::memset(out, 0, static_cast<size_t>(height));
  R_DrawColumnPosts(source - 3, 0, height, out, nullptr);
}

}  // namespace

const uint8_t* R_GetTallColumn(const uint8_t* source, int32_t available, int32_t texture, int32_t column,
                               bool masked) {
  const int32_t height = TextureTable[texture].height;
  if (!enabled || height == kWrapHeight || height <= 0) return source;
  const bool repeated = height < kWrapHeight && (height & (height - 1)) == 0 && height > 1;
  if (!repeated && masked) return source;
  tallcolumn_t& node = NodeFor(texture, column, repeated ? kWrapHeight : height);
  if (!node.data) {
    Z_Malloc(repeated ? kWrapHeight : height, ZONE_LEVEL, &node.data);
    if (repeated) BuildRepeated(node.data, source, available, height);
    else BuildFromPosts(node.data, source, height);
  }
  return node.data;
}

void R_ClearTallColumnCache() {
  // After the zone's own shut-down the blocks are gone and the owners stale.
  if (Z_BlockCount() > 0)
    for (tallcolumn_t& node : nodes)
      if (node.data) Z_Free(node.data);
  nodes.clear();
  std::fill(chains.begin(), chains.end(), nullptr);
}

void R_EnableTallColumnCache() { enabled = true; }

void R_DisableTallColumnCache() { enabled = false; }
