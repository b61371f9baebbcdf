// PNG pictures: the plain reader (".PNG") and the sprite variant
// (".PNGSPRITE"), which differ in how colours become transparent.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "resources/t_manager.h"

class TPNGObject;

class TPNGTextureManager : public TTextureManager {
 public:
  TPNGTextureManager(std::string_view extension, bool sprite);
  ~TPNGTextureManager() override;

  // Decodes the PNG and sizes the picture; false (with a warning) when the
  // codec stored an error.
  bool LoadHeader(TDStream& stream) override;
  bool LoadImage(TDStream& stream) override;

  bool IsSprite() const { return sprite_; }

 private:
  // Prints the codec's stored error; false when there was one.
  bool Report();
  bool LoadPicture();
  bool LoadSprite();

  std::unique_ptr<TPNGObject> png_;
  bool sprite_;
  uint32_t spritetransparent_ = 0;  // T, engine order
};

// The PNG codec's chunk classes.
void T_RegisterPNGChunks();
void T_UnregisterPNGChunks();

// 0xRRGGBB from the codec's red-in-the-low-byte colours.
inline uint32_t T_SwapRedBlue(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
