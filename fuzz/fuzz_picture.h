// What the picture-reader targets share: one reader run over the input, the
// picture then read back whole so every pixel is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/t_manager.h"
#include "resources/t_texture.h"
#include "fuzz_quiet.h"

namespace fuzzpic {

using fuzzquiet::Discard;

// Loads the input with the reader, twice: into a new picture and into one
// whose depth is set already.
inline void Run(TTextureManager& reader, const uint8_t* data, size_t size) {
  PrintHook = Discard;  // the warnings are expected, not wanted
  if (size > (1 << 20)) return;
  std::vector<uint8_t> bytes(data, data + size);
  for (int32_t depth : {0, 4}) {
    TTexture t;
    t.SetBytesPerPixel(depth);
    reader.SetTexture(&t);
    TAttachableMemoryStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (reader.LoadFromStream(stream)) {
      std::vector<uint32_t> row(static_cast<size_t>(t.GetWidth()) + 1);
      for (int32_t y = 0; y < t.GetHeight(); y++) t.GetRow32(y, t.GetWidth() + 1, row.data());
      t.ConvertTo32bit();
    }
    reader.SetTexture(nullptr);
  }
}

}  // namespace fuzzpic
