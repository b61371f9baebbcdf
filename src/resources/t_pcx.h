// PCX pictures.
#pragma once

#include "resources/t_manager.h"

class TPCXTextureManager : public TTextureManager {
 public:
  TPCXTextureManager() : TTextureManager(".PCX") {}
  // Not decoded yet: no PCX picture loads.
  bool LoadHeader(TDStream&) override { return false; }
  bool LoadImage(TDStream&) override { return false; }
};
