// Feeds arbitrary bytes as the TGA file that a JPG screenshot is made from.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "Base/c_print.h"
#include "resources/m_screenshot.h"
#include "fuzz_quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrintHook = fuzzquiet::Discard;
  if (size > (1 << 20)) return 0;
  static const std::string base = "/tmp/fuzz_screenshot_tga." + std::to_string(getpid());
  std::ofstream(base + ".tga", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  M_TGAToJPG(base + ".tga", base + ".jpg", 100);
  return 0;
}
