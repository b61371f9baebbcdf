// Feeds arbitrary bytes to the JPEG decoder and writes its BMP form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/t_jpegdecode.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;  // warnings about damaged data are expected
  TAttachableMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
  jpegimage_t img;
  std::string error;
  if (JPG_Decode(stream, img, error)) {
    TDMemoryStream out;
    JPG_WriteBMP(img, out);
  }
  return 0;
}
