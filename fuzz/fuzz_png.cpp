// Feeds arbitrary bytes to the PNG codec, reads every pixel back and writes
// the image again.
#include <cstddef>
#include <cstdint>

#include "Base/m_stream.h"
#include "resources/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Huge headers would only spend the run zero-filling images.
  TPNGObject::maxpixels = 1 << 20;
  TAttachableMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
  TPNGObject png;
  png.LoadFromStream(stream);
  png.FetchLastError();
  uint32_t sum = png.TransparentColor();
  for (int32_t y = 0; y < png.Height(); y++) {
    const uint8_t* alpha = png.AlphaRow(y);
    for (int32_t x = 0; x < png.Width(); x++) sum += png.GetPixel(x, y) + (alpha ? alpha[x] : 0);
  }
  if (png.Width() > 0) {
    TDMemoryStream out;
    png.SaveToStream(out);
  }
  png.FetchLastError();
  return static_cast<int>(sum & 0);
}
