// Feeds arbitrary bytes to the PNG codec, reads every pixel back and writes
// the image again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/m_stream.h"
#include "resources/png_codec.h"

// The load's outcome is not checked here: what follows goes by the state the codec is left in,
// with pixels read only if it holds an image and a save tried only for a width above 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAttachableMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
  TPNGObject png;
  png.LoadFromStream(stream);
  png.FetchLastError();
  uint32_t sum = png.TransparentColor();
  if (png.HasImage()) {
    std::vector<uint32_t> row(static_cast<size_t>(png.Width()));
    std::vector<uint8_t> indexes(row.size());
    for (int32_t y = 0; y < png.Height(); y++) {
      png.GetRow(y, row.data());
      png.GetIndexRow(y, indexes.data());
      const uint8_t* alpha = png.AlphaRow(y);
      // A null alpha row counts as 0.
      for (size_t x = 0; x < row.size(); x++) sum += row[x] + indexes[x] + (alpha ? alpha[x] : 0);
    }
  }
  if (png.Width() > 0) {
    TDMemoryStream out;
    png.SaveToStream(out);
  }
  png.FetchLastError();
  // Masking with 0 returns 0 for any sum.
  return static_cast<int>(sum & 0);
}
