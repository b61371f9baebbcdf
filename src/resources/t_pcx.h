// PCX pictures: the image-class decoder first, the older one when it
// refuses; both in memory (t_pcxdecode.h).
#pragma once

#include <string>

#include "resources/t_manager.h"

class TPCXTextureManager : public TTextureManager {
 public:
  TPCXTextureManager() : TTextureManager(".PCX") {}
  // Does all the work; a picture that neither decoder takes is a warning.
  bool LoadHeader(TDStream& stream) override;
  // Whether no error was kept.
  bool LoadImage(TDStream&) override { return error_.empty(); }

  const std::string& LastError() const { return error_; }

 private:
  std::string error_;
};
