/*
 * Holds what the concrete streams share: the pending error, the seek arithmetic and the reading
 * from memory. The seek result is only computed here; the caller stores it.
 */
#include <cstring>
#include <limits>

#include "m_stream.h"

int32_t TDStream::IOResult() {
  // Reading the status clears it, so a second call returns 0 until another operation fails.
  int32_t result = status;
  status = 0;
  return result;
}

int32_t TDStream::SeekTarget(int32_t offset, uint16_t origin, int32_t position, int32_t size) {
  // Summed in 64 bits so that the clamp sees the true value; an unknown origin gives 0. Origin 2
  // counts back from the end: size 100 and offset 10 give 90.
  int64_t target = 0;
  if (origin == 0) target = offset;
  else if (origin == 1) target = int64_t{position} + offset;
  else if (origin == 2) target = int64_t{size} - offset;
  if (target > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (target < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(target);
}

int32_t TDStream::BufferRead(const uint8_t* data, int32_t size, int32_t& position, void* buffer,
                             int32_t count) {
  // A position before the start (Seek does not clip) reads nothing.
  if (position < 0) return 0;
  int32_t cut = count < 0 ? 0 : count;
  if (cut > size - position) cut = size - position;
  if (cut > 0) std::memcpy(buffer, data + position, static_cast<size_t>(cut));
  position += cut;
  return cut;
}
