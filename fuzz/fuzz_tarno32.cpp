// Arbitrary bytes as a picture of the game's own format.
#include "fuzz_picture.h"
#include "resources/t_tarno32.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TTarno32TextureManager* reader = new TTarno32TextureManager();
  fuzzpic::Run(*reader, data, size);
  return 0;
}
