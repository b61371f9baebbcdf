// Material files: "texture=<picture>" and an optional "alpha=<picture>"
// whose grey values become the colour picture's alpha channel.
#pragma once

#include <memory>

#include "resources/t_manager.h"

// Materials may name materials; chains deeper than this are refused.
constexpr int32_t MATERIAL_MAXDEPTH = 8;

class TMaterialTextureManager : public TTextureManager {
 public:
  TMaterialTextureManager();
  ~TMaterialTextureManager() override;
  bool LoadHeader(TDStream& stream) override;
  bool LoadImage(TDStream& stream) override;

 private:
  std::unique_ptr<TTexture> colour_;
};
