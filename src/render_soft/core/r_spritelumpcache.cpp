/*
 * Serves sprite lumps through one pointer per lump that is null, the kExamined mark or a converted
 * picture. CacheSprite looks at a lump's first bytes once, and Convert decodes PNG or BMP data
 * into a zone block owned by the entry. Without a cache object, W_CacheSpriteNum hands out the
 * plain lump.
 */
#include "render_soft/core/r_spritelumpcache.h"

#include <cstring>
#include <vector>

#include "Base/i_error.h"
#include "Base/m_stream.h"
#include "Base/v_palettes.h"
#include "Base/z_zone.h"
#include "render_soft/core/r_spritepatch.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "resources/v_palette.h"
#include "resources/w_wad.h"

TSpriteLumpCache* SpriteLumpCache = nullptr;

namespace {

// Address 1 stands for no block, so an entry must be compared with it before it is freed or
// returned.
void* const kExamined = reinterpret_cast<void*>(uintptr_t{1});

// The reader for a lump's first bytes; nil when the lump is no PNG or BMP.
const char* ReaderExtension(const uint8_t* data, int32_t length) {
  // The PNG test reads bytes 1 to 3, so shorter lumps are turned away first.
  if (length < 4) return nullptr;
  if (std::memcmp(data + 1, "PNG", 3) == 0) return ".PNGSPRITE";
  if (data[0] == 'B' && data[1] == 'M') return ".BMP";
  return nullptr;
}

}  // namespace

// Runs while entries_ still exists, which matters because the blocks are owned by pointers inside
// that array.
TSpriteLumpCache::~TSpriteLumpCache() {
  for (int32_t i = 0; i < count_; i++)
    if (entries_[i] && entries_[i] != kExamined) Z_Free(entries_[i]);
}

void TSpriteLumpCache::NotifySize(int32_t n) {
  if (entries_) I_Error("TSpriteLumpCache.NotifySize(): Internal Error - Can not notify sprite cache size twice!");
  count_ = n > 0 ? n : 0;
  // make_unique zeroes both arrays, so every lump starts unexamined and unwarned.
  entries_ = std::make_unique<void*[]>(static_cast<size_t>(count_) + 1);
  warned_ = std::make_unique<bool[]>(static_cast<size_t>(count_) + 1);
}

uintptr_t TSpriteLumpCache::EntryState(int32_t lump) const {
  return lump >= 0 && lump < count_ ? reinterpret_cast<uintptr_t>(entries_[lump]) : 0;
}

void* TSpriteLumpCache::CacheSprite(int32_t lump, int32_t tag) {
  if (lump < 0 || lump >= count_) return W_CacheLumpNum(lump, tag);
  void*& entry = entries_[lump];
  // A kept picture is returned as it is; the tag of this later call has no effect on it.
  if (entry && entry != kExamined) return entry;
  void* data = W_CacheLumpNum(lump, tag);
  if (entry == kExamined) return data;
  // Ordinary pictures keep this mark, so their first bytes are not tested again. For PNG or BMP
  // data Convert replaces it with the block's address.
  entry = kExamined;
  const char* extension = ReaderExtension(static_cast<const uint8_t*>(data), W_LumpLength(lump));
  if (!extension) return data;
  TTextureManager* reader = T_FindTextureManager(extension);
  if (!reader) I_Error("W_CacheSpriteNum(): Internal Error - texture manager is null");
  return Convert(lump, data, reader, tag);
}

void* TSpriteLumpCache::Convert(int32_t lump, void* data, TTextureManager* reader, int32_t tag) {
  TTexture texture;
  TAttachableMemoryStream stream(data, W_LumpLength(lump));
  reader->SetTexture(&texture);
  const bool loaded = reader->LoadFromStream(stream);
  reader->SetTexture(nullptr);
  V_InitPalette32Plain();
  std::vector<uint8_t> picture = loaded ? R_PatchFromTexture(texture, PlainPalette32) : std::vector<uint8_t>{};
  if (picture.empty()) {
    // warned_ outlives the converted block, so a bad lump that is purged and converted again stays
    // quiet.
    if (!warned_[lump])
      I_Warning("W_CacheSpriteNum(): Sprite lump %s (%d) holds no readable picture, drawn empty\r\n",
                char8tostring(W_GetNameForNum(lump)), lump);
    warned_[lump] = true;
    picture = R_EmptyPatch();
  }
  void* block = Z_Malloc(static_cast<int32_t>(picture.size()), tag, &entries_[lump]);
  std::memcpy(block, picture.data(), picture.size());
  // The lump's own bytes are no picture to keep.
  Z_ChangeTag(data, ZONE_CACHE);
  return block;
}

void R_CreateSpriteLumpCache(int32_t lumps) {
  // Dropping the old cache first lets a second call resize it, where NotifySize on the same object
  // would be fatal.
  R_FreeSpriteLumpCache();
  SpriteLumpCache = new TSpriteLumpCache();
  SpriteLumpCache->NotifySize(lumps);
}

void R_FreeSpriteLumpCache() {
  delete SpriteLumpCache;
  SpriteLumpCache = nullptr;
}

void* W_CacheSpriteNum(int32_t lump, int32_t tag) {
  return SpriteLumpCache ? SpriteLumpCache->CacheSprite(lump, tag) : W_CacheLumpNum(lump, tag);
}
