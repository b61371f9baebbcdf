// Arbitrary bytes as a BMP picture.
#include "fuzz_picture.h"
#include "resources/t_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TBMPTextureManager* reader = new TBMPTextureManager();
  fuzzpic::Run(*reader, data, size);
  return 0;
}
