#include <algorithm>
#include <cstring>
#include <limits>

#include "i_error.h"
#include "m_mem.h"
#include "m_stream.h"

TDMemoryStream::~TDMemoryStream() { SetSize(0); }

void TDMemoryStream::SetSize(int32_t n) {
  if (n < 0) I_Error("TDMemoryStream.SetSize(): Invalid size %d", n);
  if (n == size_) return;
  // A growing stream at least doubles its buffer, so that writing n bytes
  // copies O(n) in all rather than n/256 times; a shrinking one keeps it until
  // a quarter of it would do.
  const int64_t step = n == 0 ? 0 : n < 64 ? 64 : (int64_t{n} & ~int64_t{0xFF}) + 256;
  int64_t capacity = step;
  if (step > capacity_) capacity = std::max(step, int64_t{capacity_} * 2);
  else if (n > 0 && step > capacity_ / 4) capacity = capacity_;
  if (capacity > std::numeric_limits<int32_t>::max()) capacity = std::numeric_limits<int32_t>::max();
  if (capacity != capacity_) {
    MemRealloc(data_, capacity_, capacity);
    capacity_ = static_cast<int32_t>(capacity);
  }
  // Bytes the stream grows by read as zeroes, never as stale heap contents.
  if (n > size_) std::memset(data_ + size_, 0, static_cast<size_t>(n - size_));
  size_ = n;
  if (position_ > n) position_ = n;
}

int32_t TDMemoryStream::Read(void* buffer, int32_t count) {
  return BufferRead(data_, size_, position_, buffer, count);
}

int32_t TDMemoryStream::Write(const void* buffer, int32_t count) {
  if (count <= 0 || position_ < 0) return 0;
  if (count > std::numeric_limits<int32_t>::max() - position_)
    count = std::numeric_limits<int32_t>::max() - position_;
  if (position_ + count > size_) SetSize(position_ + count);
  std::memcpy(data_ + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  return count;
}

int32_t TDMemoryStream::Seek(int32_t offset, uint16_t origin) {
  position_ = SeekTarget(offset, origin, position_, size_);
  return position_;
}
