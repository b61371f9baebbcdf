// Sprite pictures by lump. A sprite lump holding PNG or BMP data is served as
// a column-post picture converted once and kept (owned by its entry) until
// the zone purges it; any other lump is its own picture.
#pragma once

#include <cstdint>
#include <memory>

class TSpriteLumpCache {
 public:
  TSpriteLumpCache() = default;
  TSpriteLumpCache(const TSpriteLumpCache&) = delete;
  TSpriteLumpCache& operator=(const TSpriteLumpCache&) = delete;
  // Frees the converted pictures.
  ~TSpriteLumpCache();

  // One entry per lump of the directory; a second call is fatal.
  void NotifySize(int32_t n);
  int32_t Count() const { return count_; }
  void* CacheSprite(int32_t lump, int32_t tag);
  // 0 not examined yet, 1 an ordinary picture, else the converted picture.
  uintptr_t EntryState(int32_t lump) const;

 private:
  void* Convert(int32_t lump, void* data, class TTextureManager* reader, int32_t tag);

  int32_t count_ = 0;
  std::unique_ptr<void*[]> entries_;
  std::unique_ptr<bool[]> warned_;
};

// The one cache, nil outside R_InitData .. R_FreeMemory.
extern TSpriteLumpCache* SpriteLumpCache;

// Sized for the whole lump directory.
void R_CreateSpriteLumpCache(int32_t lumps);
void R_FreeSpriteLumpCache();
// The column-post picture of a sprite lump, cached with the tag.
void* W_CacheSpriteNum(int32_t lump, int32_t tag);
