// Feeds arbitrary bytes to both PCX decoders and the header test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/t_pcxdecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= PCX_HEADERSIZE) T_IsPCXHeader(data);
  pcximage_t img;
  std::string error;
  PCX_DecodeImageClass(data, size, img, error);
  PCX_DecodeOlder(data, size, img, error);
  return 0;
}
