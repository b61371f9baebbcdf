// What the lump fuzz targets share: the input as a lump of the lump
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
#include "fuzz_quiet.h"

namespace fuzzlumps {

using fuzzquiet::Discard;

// Appends a lump to the directory.
inline void AddLump(std::string_view name, const void* data, size_t size) {
  auto stream = std::make_shared<TDMemoryStream>();
  stream->Write(data, static_cast<int32_t>(size));
  lumpinfo_t lump;
  lump.stream = stream;
  lump.size = static_cast<int32_t>(size);
  lump.name = UpperName8(name);
  lumpinfo.push_back(lump);
  numlumps = static_cast<int32_t>(lumpinfo.size());
}

inline void SetOneLump(std::string_view name, const uint8_t* data, size_t size) {
  PrintHook = Discard;
  W_ShutDown();
  AddLump(name, data, size);
}

}  // namespace fuzzlumps
