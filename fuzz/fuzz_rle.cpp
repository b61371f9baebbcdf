// Decodes arbitrary bytes as run-length chunks into a buffer of a size taken
// from the input: every read stays inside the input, every write inside the
// buffer, and the reported size is what was written or passes the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/m_rle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1 << 20)) return 0;
  const int32_t room = (data[0] | data[1] << 8) * 3;
  // Exactly the room, so that the address sanitizer sees a write past it.
  std::vector<uint8_t> coded(data + 2, data + size);
  std::vector<uint8_t> out(static_cast<size_t>(room));
  const int32_t made = M_RLEDecompress(coded.data(), out.data(), static_cast<int32_t>(coded.size()), room);
  if (made < 0) __builtin_trap();
  // What fits was decoded whole: coding it again decodes to the same bytes.
  if (made <= room && made > 0) {
    std::vector<uint8_t> again(static_cast<size_t>(M_RLECompressBound(made)));
    const int32_t n = M_RLECompress(out.data(), again.data(), made);
    std::vector<uint8_t> back(static_cast<size_t>(made));
    if (M_RLEDecompress(again.data(), back.data(), n, made) != made || back != std::vector<uint8_t>(out.begin(), out.begin() + made))
      __builtin_trap();
  }
  return 0;
}
