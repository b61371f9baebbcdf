// What the sound fuzz targets share: the input as the one lump of the lump
// directory, read from memory, with every warning discarded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Base/c_print.h"
#include "Base/m_stream.h"
#include "resources/w_wad.h"

namespace fuzzlumps {

inline void Discard(const std::string&) {}

inline void SetOneLump(std::string_view name, const uint8_t* data, size_t size) {
  PrintHook = Discard;
  W_ShutDown();
  auto stream = std::make_shared<TDMemoryStream>();
  stream->Write(data, static_cast<int32_t>(size));
  lumpinfo_t lump;
  lump.stream = stream;
  lump.size = static_cast<int32_t>(size);
  lump.name = UpperName8(name);
  lumpinfo.push_back(lump);
  numlumps = 1;
}

}  // namespace fuzzlumps
