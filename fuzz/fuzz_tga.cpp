// Arbitrary bytes as a TGA picture.
#include "fuzz_picture.h"
#include "resources/t_tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TTGATextureManager* reader = new TTGATextureManager();
  fuzzpic::Run(*reader, data, size);
  return 0;
}
