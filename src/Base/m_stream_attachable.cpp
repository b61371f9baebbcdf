/*
 * Runs the stream operations over a block of memory the caller supplies. Nothing here allocates or
 * frees that block, so it must stay valid for as long as it is attached.
 */
#include <cstring>

#include "m_stream.h"

void TAttachableMemoryStream::Attach(void* data, int32_t size) {
  data_ = static_cast<uint8_t*>(data);
  // A null block counts as empty whatever size came with it.
  size_ = data ? (size < 0 ? 0 : size) : 0;
  position_ = 0;
}

int32_t TAttachableMemoryStream::Read(void* buffer, int32_t count) {
  return BufferRead(data_, size_, position_, buffer, count);
}

// Never grows: what does not fit is not written.
int32_t TAttachableMemoryStream::Write(const void* buffer, int32_t count) {
  if (position_ < 0 || count <= 0) return 0;
  int32_t cut = count;
  // With size 10 and position 7, a write of 5 is cut to 3.
  if (cut > size_ - position_) cut = size_ - position_;
  if (cut > 0) {
    std::memcpy(data_ + position_, buffer, static_cast<size_t>(cut));
    position_ += cut;
  }
  return cut;
}

int32_t TAttachableMemoryStream::Seek(int32_t offset, uint16_t origin) {
  position_ = SeekTarget(offset, origin, position_, size_);
  return position_;
}
