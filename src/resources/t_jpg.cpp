// The JPEG reader over the BMP reader.
#include "resources/t_jpg.h"

#include <string>

#include "resources/t_jpegdecode.h"
#include "resources/t_texture.h"

bool TJPGTextureManager::LoadHeader(TDStream& stream) {
  bitmap_.SetSize(0);
  bitmap_.Seek(0, 0);
  jpegimage_t image;
  std::string error;
  // Kept for LoadImage, which LoadFromStream can still call after a failed header when the picture
  // already has an image block.
  decoded_ = JPG_Decode(stream, image, error);
  TTextureManager* bmp = T_FindTextureManager(".BMP");
  if (!decoded_ || !bmp) return false;
  JPG_WriteBMP(image, bitmap_);
  bitmap_.Seek(0, 0);
  bmp->SetTexture(texture_);
  const bool ok = bmp->LoadHeader(bitmap_);
  // The BMP reader is shared through the registry, so the picture is detached again instead of
  // leaving it a pointer it does not own.
  bmp->SetTexture(nullptr);
  return ok;
}

bool TJPGTextureManager::LoadImage(TDStream&) {
  TTextureManager* bmp = T_FindTextureManager(".BMP");
  if (!decoded_ || !bmp) return false;
  bmp->SetTexture(texture_);
  const bool ok = bmp->LoadImage(bitmap_);
  bmp->SetTexture(nullptr);
  if (ok) texture_->Mirror();
  return ok;
}
