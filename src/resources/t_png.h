// PNG pictures: the plain reader and the sprite variant.
#pragma once

#include <string_view>

#include "resources/t_manager.h"

class TPNGTextureManager : public TTextureManager {
 public:
  TPNGTextureManager(std::string_view extension, bool sprite)
      : TTextureManager(extension), sprite_(sprite) {}
  // Not decoded yet: no PNG picture loads.
  bool LoadHeader(TDStream&) override { return false; }
  bool LoadImage(TDStream&) override { return false; }

  bool IsSprite() const { return sprite_; }

 private:
  bool sprite_;
};

// The PNG codec's chunk classes; nothing to register yet.
inline void T_RegisterPNGChunks() {}
inline void T_UnregisterPNGChunks() {}
